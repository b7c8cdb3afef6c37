#pragma once

#include "CommandTag.h"
#include "RuleSheetHost.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class Rule;

// The sheet that edits one rule, window-modal over the main window: whether the rule is used,
// its type, and the fields of that type (the age and its unit, or the name comparison), with a
// preview of the rule's label and a message line saying what keeps OK disabled.
//
// Every edit goes straight into the rule's data, keeping the value types the database holds
// (it is shared with the checking client), and the rule rebuilds its texts; the controller puts
// the old data back on Cancel. The buttons decide nothing: they report their tag through
// buttonCommand() and the controller calls endSheet().
//
// A rule of a type this sheet does not know (from a newer or foreign database) can only be
// switched on or off; the rest of its data is left alone.
class RuleSheet : public QDialog, public RuleSheetHost
{
    Q_OBJECT

public:
    explicit RuleSheet(QWidget *mainWindow);
    ~RuleSheet() override;

    void beginSheet(const std::shared_ptr<Rule> &rule) override;
    bool commitEditing() override;
    void endSheet(int returnCode) override;

    // The rule being edited; null before beginSheet() and after endSheet().
    const std::shared_ptr<Rule> &rule() const { return m_rule; }

    // What is wrong with the fields as they stand; empty when they validate.
    QString validationMessage() const;

    QCheckBox *enabledBox() const { return m_enabled; }
    QComboBox *typeCombo() const { return m_type; }
    QDoubleSpinBox *valueField() const { return m_value; }
    QComboBox *unitCombo() const { return m_unit; }
    QComboBox *operatorCombo() const { return m_part; }
    QCheckBox *negateBox() const { return m_negate; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *previewField() const { return m_preview; }
    QLabel *messageLabel() const { return m_message; }
    QLabel *foreignNote() const { return m_foreignNote; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    // OK (CommandTag::SheetOk) or Cancel (CommandTag::SheetCancel) was chosen, by button, Enter,
    // Escape or closing the window.
    void buttonCommand(CommandTag tag);
    // The rule's data changed and its texts were rebuilt.
    void ruleEdited();

public slots:
    // Escape and the window's close button: Cancel, decided by the controller.
    void reject() override;

private:
    void buildFields();
    void fill();
    void fillAge();
    void fillName();
    void showType(qint64 type);
    void edited();
    void refresh();

    void typeChosen(int index);
    void valueChanged(double value);
    void unitChosen(int index);
    void operatorChosen(int index);
    void negateToggled(bool on);
    void nameEdited(const QString &text);

    // Writes one key, keeping the stored value's type (see the .cpp).
    void writeInteger(const QString &key, qint64 value);
    void writeReal(const QString &key, double value);
    void writeBoolean(const QString &key, bool value);
    void writeString(const QString &key, const QString &value);
    void addMissingKeys(qint64 type);

    std::shared_ptr<Rule> m_rule;
    // True while the fields are filled from the data: those changes are not edits.
    bool m_filling = false;

    QCheckBox *m_enabled = nullptr;
    QComboBox *m_type = nullptr;
    QStackedWidget *m_condition = nullptr;
    QStackedWidget *m_details = nullptr;
    QDoubleSpinBox *m_value = nullptr;
    QComboBox *m_unit = nullptr;
    QLabel *m_checksHint = nullptr;
    QComboBox *m_part = nullptr;
    QLineEdit *m_name = nullptr;
    QCheckBox *m_negate = nullptr;
    QLabel *m_foreignNote = nullptr;
    QLineEdit *m_preview = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
