#include "Butt.h"

#include <QStyleOptionButton>
#include <QStylePainter>

Butt::Butt(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
}

void Butt::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // Only the title and the focus frame: a flat button still draws a panel while pressed. The
    // link colour is read here, so it follows palette changes.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Disabled, it reads like any disabled text: no link to follow.
    if (isEnabled())
        option.palette.setColor(QPalette::ButtonText, option.palette.color(QPalette::Link));
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
