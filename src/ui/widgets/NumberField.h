#pragma once

#include <QLineEdit>

#include <functional>

// A field for a whole number in a range, told apart by its tag. What was typed is taken when
// editing ends (Return, or the focus leaving): a single whole number in the range becomes the
// value; anything else is explained on the panel and the field goes back to the last value it
// took, so a number out of range never reaches the setting behind it. Nothing is clamped: typing
// 75 into a field for minutes is an error, not 59. Up and Down step within the range.
class NumberField : public QLineEdit
{
    Q_OBJECT

public:
    // An application-modal panel with a title, a message (may be empty) and one button.
    using Panel = std::function<void(const QString &title, const QString &message, const QString &button)>;

    NumberField(int tag, int minimum, int maximum, QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // The last value taken (from the user or from setValue()).
    int value() const { return m_value; }
    // Shows the value and takes it as the last one. A value outside the range is shown as it is
    // (it came from elsewhere; the field does not correct it). Emits valueChanged() when it changed.
    void setValue(int value);

    // Replaces the panel that explains a rejected number (by default a message box on this
    // field's window).
    void setPanel(Panel panel) { m_panel = std::move(panel); }
    // The real panel: centred on the owner's window, blocking the whole application until closed.
    static Panel messagePanel(QWidget *owner);

signals:
    void valueChanged(int value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finishEditing();

    int m_tag;
    int m_minimum;
    int m_maximum;
    int m_value;
    Panel m_panel;
    // While the panel explains a rejection: the focus leaving for the panel ends editing again.
    bool m_explaining = false;
};
