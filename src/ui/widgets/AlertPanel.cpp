#include "AlertPanel.h"

#include "Bert.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The designed window: the icon on the left, the texts to its right, the check box row, and the
// buttons along the bottom (help on the left, OK on the right with cancel beside it).
constexpr int DesignWidth = 520;
constexpr int DesignMinimumWidth = 360;
constexpr int Margin = 20;
constexpr int IconSize = 64;
constexpr int TextLeft = Margin + IconSize + 20;
constexpr int TextGap = 10;
constexpr int RowGap = 4;
constexpr int ButtonWidth = 100;
constexpr int ButtonGap = 12;
// What the designed fields hold before their text is cut off.
constexpr int MessageLines = 3;
constexpr int InfoLines = 8;

// A title is shown as it is: "&" has no mnemonic meaning in alert titles.
QString buttonText(const QString &title)
{
    QString text = title;
    return text.replace(u'&', u"&&"_s);
}

} // namespace

AlertPanel::AlertPanel(QWidget *parent)
    : QDialog(parent)
    , m_home(parent)
{
    setObjectName(u"AlertPanel"_s);
    setWindowTitle(QGuiApplication::applicationDisplayName());

    m_icon = new QLabel(this);
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this);
    m_icon->setPixmap(icon.pixmap(IconSize, IconSize));
    m_icon->setAlignment(Qt::AlignCenter);

    m_message = new QLabel(this);
    m_message->setObjectName(u"amsg"_s);
    QFont bold = m_message->font();
    bold.setBold(true);
    m_message->setFont(bold);

    m_info = new QLabel(this);
    m_info->setObjectName(u"ainf"_s);

    // Measured with QFontMetrics::boundingRect and the same flags, plain word-wrapped labels
    // take exactly the room the layout gives them.
    for (QLabel *label : {m_message, m_info}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    m_flag = new QCheckBox(tr("Show this warning again"), this);
    m_flag->setObjectName(u"aflg"_s);

    m_ok = new QPushButton(Bert::AlertOkButtonTitle(), this);
    m_ok->setObjectName(u"aaok"_s);
    m_ok->setDefault(true);

    m_cancel = new QPushButton(Bert::AlertCancelButtonTitle(), this);
    m_cancel->setObjectName(u"aesc"_s);
    m_cancel->setAutoDefault(false);

    m_helpButton = new QPushButton(u"?"_s, this);
    m_helpButton->setObjectName(u"ahlp"_s);
    m_helpButton->setAutoDefault(false);
    m_helpButton->setToolTip(tr("Help"));
    m_helpButton->setAccessibleName(tr("Help"));
    m_helpButton->setAccessibleDescription(tr("Open the help page about this message"));

    connect(m_ok, &QPushButton::clicked, this, [this] { finish(1); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { finish(0); });
    connect(m_helpButton, &QPushButton::clicked, this, &AlertPanel::pressHelp);

    buildDesign();
    m_icon->setGeometry(m_design.icon);
    prepare(AlertRequest{});
}

void AlertPanel::buildDesign()
{
    const int messageLine = QFontMetrics(m_message->font()).lineSpacing();
    const int infoLine = QFontMetrics(m_info->font()).lineSpacing();
    const int buttonHeight = std::max(28, m_ok->sizeHint().height());
    const int checkBoxHeight = std::min(CheckBoxRowHeight, m_flag->sizeHint().height());
    const int textWidth = DesignWidth - TextLeft - Margin;

    Design &d = m_design;
    d.icon = QRect(Margin, Margin, IconSize, IconSize);
    d.message = QRect(TextLeft, Margin, textWidth, MessageLines * messageLine);
    d.info = QRect(TextLeft, d.message.bottom() + 1 + TextGap, textWidth, InfoLines * infoLine);
    const int rowTop = d.info.bottom() + 1 + RowGap;
    // As wide as its label: a click beside the label does not toggle it.
    const int checkBoxWidth = std::min(textWidth, m_flag->sizeHint().width());
    d.checkBox =
        QRect(TextLeft, rowTop + (CheckBoxRowHeight - checkBoxHeight) / 2, checkBoxWidth, checkBoxHeight);
    const int buttonTop = rowTop + CheckBoxRowHeight + RowGap;
    d.ok = QRect(DesignWidth - Margin - ButtonWidth, buttonTop, ButtonWidth, buttonHeight);
    d.cancel = QRect(d.ok.x() - ButtonGap - ButtonWidth, buttonTop, ButtonWidth, buttonHeight);
    d.help = QRect(Margin, buttonTop, buttonHeight, buttonHeight);
    d.window = QSize(DesignWidth, buttonTop + buttonHeight + Margin);
    d.minimumWidth = DesignMinimumWidth;
    d.minHeadWidth = d.message.width() - (d.window.width() - d.minimumWidth);
    d.minimumHeight = d.icon.bottom() + 1 + RowGap + buttonHeight + Margin;
}

QSize AlertPanel::textSize(const QLabel *label, const QString &text, int width) const
{
    if (text.isEmpty())
        return {0, 0};
    const QFontMetrics metrics(label->font());
    return metrics.boundingRect(QRect(0, 0, width, 1 << 20), int(label->alignment()) | Qt::TextWordWrap, text)
        .size();
}

int AlertPanel::buttonWidthFor(const QPushButton *button, const QString &title) const
{
    // The width the style gives the button for this title, asked of a twin that is never shown.
    QPushButton probe(buttonText(title));
    probe.setFont(button->font());
    probe.setStyle(button->style());
    probe.setDefault(button->isDefault());
    probe.setAutoDefault(button->autoDefault());
    return probe.sizeHint().width();
}

AlertPanel::Layout AlertPanel::layoutFor(const AlertRequest &request) const
{
    const Design &d = m_design;
    Layout layout;
    int width = d.window.width();
    int height = d.window.height();

    // The message decides the width: as wide as its longest line, at least minHeadWidth, and no
    // wider than designed (a word too long for the field is cut off).
    const QSize head = textSize(m_message, request.message, d.message.width());
    const int headWidth = std::clamp(head.width(), d.minHeadWidth, d.message.width());
    int infoWidth = d.info.width();
    if (d.message.width() > headWidth) {
        width -= d.message.width() - headWidth;
        infoWidth = headWidth;
    }
    const int headHeight = std::min(head.height(), d.message.height());
    height -= d.message.height() - headHeight;

    const QSize info = textSize(m_info, request.info, infoWidth);
    const int infoHeight = std::min(info.height(), d.info.height());
    height -= d.info.height() - infoHeight;

    layout.checkBoxVisible = !request.key.isEmpty();
    if (!layout.checkBoxVisible)
        height -= CheckBoxRowHeight;
    layout.helpVisible = request.help != 0;
    // Short texts without a check box would bring the buttons up against the icon.
    height = std::max(height, d.minimumHeight);

    layout.icon = d.icon;
    layout.message = QRect(d.message.x(), d.message.y(), headWidth, headHeight);
    layout.info = QRect(d.info.x(), d.info.y() - (d.message.height() - headHeight), infoWidth, infoHeight);

    // The rest keeps its distance from the bottom (and the buttons from the right edge).
    const int narrower = d.window.width() - width;
    const int lower = d.window.height() - height;
    layout.checkBox = d.checkBox.translated(0, -lower);
    layout.help = d.help.translated(0, -lower);
    layout.ok = d.ok.translated(-narrower, -lower);
    layout.cancel = d.cancel.translated(-narrower, -lower);

    // A title wider than its button widens the button to the left; a wider OK button pushes the
    // cancel button along by as much.
    const int okWidth =
        buttonWidthFor(m_ok, request.ok.value_or(Bert::AlertOkButtonTitle())) + ButtonTitlePadding;
    if (okWidth > d.ok.width()) {
        const int grow = okWidth - d.ok.width();
        layout.ok.adjust(-grow, 0, 0, 0);
        layout.cancel.translate(-grow, 0);
    }
    const int cancelWidth =
        buttonWidthFor(m_cancel, request.cancel.value_or(Bert::AlertCancelButtonTitle())) +
        ButtonTitlePadding;
    if (cancelWidth > d.cancel.width())
        layout.cancel.adjust(-(cancelWidth - d.cancel.width()), 0, 0, 0);

    // Wide buttons in a narrowed window would run into the help button or off the left edge:
    // give back as much of the narrowing as they need.
    const int leftmost = layout.helpVisible ? layout.help.right() + 1 + ButtonGap : Margin;
    const int overlap = std::min(leftmost - layout.cancel.x(), narrower);
    if (overlap > 0) {
        width += overlap;
        layout.ok.translate(overlap, 0);
        layout.cancel.translate(overlap, 0);
    }

    layout.window = QSize(width, height);
    return layout;
}

void AlertPanel::prepare(const AlertRequest &request)
{
    m_message->setText(request.message);
    m_info->setText(request.info);
    // A screen reader announces the alert by its message.
    setAccessibleName(request.message);
    setAccessibleDescription(request.info);

    m_ok->setText(buttonText(request.ok.value_or(Bert::AlertOkButtonTitle())));
    m_cancel->setText(buttonText(request.cancel.value_or(Bert::AlertCancelButtonTitle())));
    m_cancel->setEnabled(request.cancel.has_value());
    // After setText(), which sets the shortcut of a title's mnemonic. The OK button carrying the
    // cancel title leaves things as they are, so the cancel button (which then acts) gets no key.
    m_okIsCancel = request.okTitleIsCancelTitle;
    m_cancel->setShortcut(m_okIsCancel ? QKeySequence() : QKeySequence(Qt::Key_Escape));

    m_help = request.help;
    m_helpButton->setHidden(request.help == 0);
    m_flag->setChecked(true);
    m_flag->setHidden(request.key.isEmpty());

    const Layout layout = layoutFor(request);
    setFixedSize(layout.window);
    m_message->setGeometry(layout.message);
    m_info->setGeometry(layout.info);
    m_flag->setGeometry(layout.checkBox);
    m_ok->setGeometry(layout.ok);
    m_cancel->setGeometry(layout.cancel);
    m_helpButton->setGeometry(layout.help);
    // Long texts are cut off at the field's edge; the whole text is a hover away.
    m_message->setToolTip(layout.message.height() <
                                  textSize(m_message, request.message, layout.message.width()).height()
                              ? request.message
                              : QString());
    m_info->setToolTip(layout.info.height() < textSize(m_info, request.info, layout.info.width()).height()
                           ? request.info
                           : QString());
    m_ok->setFocus();
}

QWidget *AlertPanel::sheetParentFor(const QWidget *attachedTo, const QWidget *except)
{
    if (!attachedTo)
        return nullptr;
    QWidget *window = attachedTo->window();
    if (!window->isVisible())
        return nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows) {
        if (other == except || other == window || !other->isVisible())
            continue;
        const bool sheetLike = other->windowModality() == Qt::WindowModal || other->windowType() == Qt::Sheet;
        if (sheetLike && other->parentWidget() && other->parentWidget()->window() == window)
            return nullptr;
    }
    return window;
}

AlertAnswer AlertPanel::present(const AlertRequest &request)
{
    if (m_running) {
        // An alert while this one waits (from a timer, say): a second window of its own.
        AlertPanel nested;
        nested.setHelpHandler([this](int helpNumber) { pressHelpFor(helpNumber); });
        return nested.present(request);
    }

    prepare(request);
    // The request names its window as an object; an alert for anything but a widget stands free.
    if (QWidget *parent = sheetParentFor(qobject_cast<QWidget *>(request.attachedTo.data()), this)) {
        setParent(parent, Qt::Sheet);
        setWindowModality(Qt::WindowModal);
        // Centred on the window it belongs to, so it is read as that window's question.
        const QRect area = parent->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    } else {
        setParent(m_home, Qt::Dialog);
        setWindowModality(Qt::ApplicationModal);
    }

    m_code = 1;
    m_running = true;
    exec();
    m_running = false;
    const AlertAnswer answer{m_code, m_flag->isChecked()};
    setParent(m_home, Qt::Dialog);
    return answer;
}

void AlertPanel::finish(int code)
{
    m_code = code;
    done(code == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void AlertPanel::reject()
{
    finish(m_cancel->isEnabled() && !m_okIsCancel ? 0 : 1);
}

void AlertPanel::keyPressEvent(QKeyEvent *event)
{
    // Escape is the cancel button's shortcut when it has one. It arrives here when the shortcut
    // did not fire (the window is not the active one); without the shortcut it does nothing,
    // where a dialog would otherwise close the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (m_cancel->isEnabled() && m_cancel->shortcut() == QKeySequence(Qt::Key_Escape))
            m_cancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AlertPanel::pressHelp()
{
    pressHelpFor(m_help);
}

void AlertPanel::pressHelpFor(int helpNumber)
{
    emit helpRequested(helpNumber);
    requestHelp(helpNumber);
}
