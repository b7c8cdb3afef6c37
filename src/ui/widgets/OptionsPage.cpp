/*
 * Builds the options page: section headings over indented check boxes, a log-file row with two
 * buttons, and a warnings row, then hands each settings-backed control to the PageBinder. The page
 * holds no settings state of its own. The binder sets each control from its stored value, stores
 * the user's changes, and refreshes the control when the setting changes anywhere else. The
 * log-file buttons and the warnings check box store nothing. They emit buttonCommand with a
 * CommandTag for whatever is connected to it, and the warnings box is set back only through
 * showWarningsSummary.
 */
#include "OptionsPage.h"

#include "PageBinder.h"
#include "Settings.h"
#include "SettingsKeys.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns a bold label owned by parent. It starts from the label's own font, so only the weight
// differs from the surrounding text.
QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

OptionsPage::OptionsPage(PageBinder &binder, QWidget *parent)
    : QWidget(parent)
    , m_progress(new QCheckBox(tr("Show the checking client's progress in a window"), this))
    , m_log(new QCheckBox(tr("Write what the checking client does to a log file:"), this))
    , m_logFile(new QLineEdit(this))
    , m_notifications(new QCheckBox(tr("Notify me when the schedule is handed to cron or taken back"), this))
    , m_update(new QCheckBox(tr("Check for a newer version when Tidewick starts"), this))
    , m_warnings(new QCheckBox(tr("Show all warnings"), this))
    , m_warningsText(new QLabel(this))
{
    using namespace SettingsKeys;
    m_logFile->setObjectName(QStringLiteral("LogFileName"));
    m_warnings->setObjectName(QStringLiteral("warn"));
    // This is the same CommandTag that the click connection at the end of the constructor emits,
    // kept as a property so it can be read from the widget itself.
    m_warnings->setProperty("tag", QVariant::fromValue(CommandTag::WarningsCheckBox));
    m_warningsText->setObjectName(QStringLiteral("wart"));
    // Drawn in the palette's placeholder colour, which sets the summary apart from the check box's
    // own text.
    m_warningsText->setForegroundRole(QPalette::PlaceholderText);
    m_progress->setAccessibleDescription(tr("A window shows each check's progress and lets you stop it"));
    m_log->setAccessibleDescription(tr("The checking client writes a line for everything it does"));
    m_logFile->setAccessibleName(tr("Log file"));
    m_logFile->setAccessibleDescription(tr("Where the checking client writes its log"));
    m_notifications->setAccessibleDescription(
        tr("A desktop notification says when cron takes over the checks"));
    m_update->setAccessibleDescription(tr("Tidewick asks its home page whether a newer version exists"));
    m_warnings->setAccessibleDescription(tr("Show again the warnings you asked not to see"));

    auto *grid = new QGridLayout;
    // Column 0 is a 20-pixel indent that only the headings cover, since they span columns 0 and 1.
    // Every control sits in column 1, which takes all the extra width.
    grid->setColumnMinimumWidth(0, 20);
    grid->setColumnStretch(1, 1);
    grid->setVerticalSpacing(6);
    // Each add post-increments row, so rows are numbered in the order they are added: heading 0,
    // progress 1, log 2, log row 3, gap 4, and so on up to the warnings row at 12.
    int row = 0;
    grid->addWidget(heading(tr("Checking"), this), row++, 0, 1, 2);
    grid->addWidget(m_progress, row++, 1);
    grid->addWidget(m_log, row++, 1);
    auto *logRow = new QHBoxLayout;
    // Indents the field and its buttons a further 22 pixels inside column 1, setting them under
    // the log check box they belong to.
    logRow->setContentsMargins(22, 0, 0, 0);
    logRow->addWidget(m_logFile, 1);
    auto *choose = new QPushButton(tr("Choose..."), this);
    choose->setObjectName(QStringLiteral("chooseLogFile"));
    choose->setToolTip(tr("Choose where the checking client writes its log"));
    auto *open = new QPushButton(tr("Open Log"), this);
    open->setObjectName(QStringLiteral("openLogFile"));
    open->setToolTip(tr("Open the log file in your text editor"));
    // Neither button touches a setting; each only emits its tag, with false for checked because
    // neither button is checkable.
    connect(choose, &QPushButton::clicked, this,
            [this] { emit buttonCommand(CommandTag::ChooseLogFile, false); });
    connect(open, &QPushButton::clicked, this,
            [this] { emit buttonCommand(CommandTag::OpenLogFile, false); });
    logRow->addWidget(choose);
    logRow->addWidget(open);
    grid->addLayout(logRow, row++, 1);
    // An empty row at least 10 pixels high separates the sections; it still takes a row number,
    // hence the row++ here too.
    grid->setRowMinimumHeight(row++, 10);
    grid->addWidget(heading(tr("Notifications"), this), row++, 0, 1, 2);
    grid->addWidget(m_notifications, row++, 1);
    grid->setRowMinimumHeight(row++, 10);
    grid->addWidget(heading(tr("Updates"), this), row++, 0, 1, 2);
    grid->addWidget(m_update, row++, 1);
    grid->setRowMinimumHeight(row++, 10);
    grid->addWidget(heading(tr("Warnings"), this), row++, 0, 1, 2);
    auto *warningsRow = new QHBoxLayout;
    warningsRow->addWidget(m_warnings);
    warningsRow->addSpacing(12);
    warningsRow->addWidget(m_warningsText, 1);
    grid->addLayout(warningsRow, row++, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addLayout(grid);
    // The stretch takes any extra height, so the grid stays at the top instead of spreading its
    // rows apart.
    layout->addStretch(1);

    // Each bind call sets the control from the stored value at once, because the binder runs every
    // refresh as soon as it is registered.
    binder.bindChecked(m_progress, ShowProgress);
    binder.bindChecked(m_log, LogToFile);
    binder.bindText(m_logFile, LogFileName);
    // The field is enabled only while the LogToFile setting reads true. The condition is
    // re-evaluated whenever that key changes, including when the log check box stores a toggle.
    binder.bindEnabled(m_logFile, {LogToFile},
                       [&binder] { return binder.settings().boolForKey(SettingsKeys::LogToFile); });
    binder.bindChecked(m_notifications, GrowlMsg);
    binder.bindChecked(m_update, AutoMobile);

    // The warnings check box shows the state of the warnings set, which the delegate keeps up to
    // date; clicking it asks the delegate to switch them all on or off.
    connect(m_warnings, &QCheckBox::clicked, this,
            [this](bool checked) { emit buttonCommand(CommandTag::WarningsCheckBox, checked); });
}

// setChecked does not emit clicked, so setting the box from here sends no further WarningsCheckBox
// command.
void OptionsPage::showWarningsSummary(bool noneSuppressed, const QString &text)
{
    m_warnings->setChecked(noneSuppressed);
    m_warningsText->setText(text);
}
