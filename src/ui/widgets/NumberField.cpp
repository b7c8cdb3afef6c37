/*
 * A line edit that holds a whole number within [minimum, maximum] and keeps the last accepted
 * value apart from the text on screen. When editing ends, finishEditing() asks FieldChecks to
 * parse the text. A number in range becomes the value; anything else opens the panel and then
 * restores the last value. Up and Down step from the typed number, or from the value when the text
 * is not one, and do nothing past either bound.
 */
#include "NumberField.h"

#include "Bert.h"
#include "FieldChecks.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>

#include <limits>

NumberField::NumberField(int tag, int minimum, int maximum, QWidget *parent)
    : QLineEdit(parent)
    , m_tag(tag)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_value(minimum)
    , m_panel(messagePanel(this))
{
    setProperty("tag", tag);
    setAlignment(Qt::AlignRight);
    setText(QString::number(m_value));
    // Wide enough for the largest number of the range and a little room.
    const int digits = int(QString::number(maximum).size());
    // For a maximum of 59 this gives 2 digits, room for five zeros, plus 16 pixels.
    setMaximumWidth(fontMetrics().horizontalAdvance(QString(digits + 3, u'0')) + 16);
    connect(this, &QLineEdit::editingFinished, this, &NumberField::finishEditing);
}

NumberField::Panel NumberField::messagePanel(QWidget *owner)
{
    // The guarded pointer lets the panel open without a parent if the owner is gone by then.
    const QPointer<QWidget> guarded(owner);
    return [guarded](const QString &title, const QString &message, const QString &button) {
        QMessageBox panel(QMessageBox::Information, QStringLiteral("Tidewick"), title, QMessageBox::NoButton,
                          guarded ? guarded->window() : nullptr);
        panel.setWindowModality(Qt::ApplicationModal);
        panel.setInformativeText(message);
        panel.addButton(button, QMessageBox::AcceptRole);
        panel.exec();
    };
}

void NumberField::setValue(int value)
{
    const bool changed = value != m_value;
    m_value = value;
    const QString text = QString::number(value);
    if (this->text() != text)
        setText(text);
    if (changed)
        emit valueChanged(value);
}

void NumberField::finishEditing()
{
    // Focus moving to the modal panel emits editingFinished again, and this guard keeps that from
    // opening a second panel.
    if (m_explaining)
        return;
    const QString typed = text();
    if (const std::optional<qint64> number = FieldChecks::wholeNumber(typed, m_minimum, m_maximum)) {
        setValue(int(*number));
        // " 7 " shows as "7" even when the value stayed.
        setText(QString::number(m_value));
        return;
    }
    // The typed text stays in view while the panel explains it, then the last value comes back.
    m_explaining = true;
    // exec() runs an event loop, so the field may be deleted before the panel closes.
    const QPointer<NumberField> self(this);
    if (m_panel) {
        m_panel(FieldChecks::rejectedNumberTitle(), FieldChecks::rejectedNumberMessage(m_tag),
                Bert::AlertOkButtonTitle());
    }
    // If the field was deleted, its members must not be touched.
    if (!self)
        return;
    setText(QString::number(m_value));
    m_explaining = false;
}

void NumberField::keyPressEvent(QKeyEvent *event)
{
    const int step = event->key() == Qt::Key_Up ? 1 : event->key() == Qt::Key_Down ? -1 : 0;
    if (step == 0 || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // From what is typed when it is a number, otherwise from the last value.
    const std::optional<qint64> typed = FieldChecks::wholeNumber(text(), 0, std::numeric_limits<int>::max());
    const qint64 next = (typed ? *typed : m_value) + step;
    // With a range of 0..59 and 59 shown, Up gives 60, which is refused and leaves the field
    // unchanged.
    if (next >= m_minimum && next <= m_maximum) {
        setValue(int(next));
        setText(QString::number(m_value));
        selectAll();
    }
    // Accepted even when refused, so an arrow key never reaches the base class to move the cursor.
    event->accept();
}
