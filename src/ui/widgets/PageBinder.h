#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class NumberField;
class Settings;
class ValueTransformerRegistry;

// Binds the controls of the main window's pages to the settings, the way the interface's bindings
// would: a control shows the stored value (or its registered default), a change by the user is
// stored at once, and a change of the setting from anywhere else shows in the control. Values
// shown in other forms go through the named value transformers.
class PageBinder : public QObject
{
    Q_OBJECT

public:
    PageBinder(Settings &settings, const ValueTransformerRegistry &transformers, QObject *parent = nullptr);

    Settings &settings() const { return m_settings; }

    // A check box or radio button that is on while the setting reads true (or false, inverted).
    // Stored as a boolean.
    void bindChecked(QAbstractButton *button, const QString &key, bool inverted = false);
    // A pop-up whose item index is the setting's integer.
    void bindIndex(QComboBox *box, const QString &key);
    // A text field, stored when editing ends.
    void bindText(QLineEdit *field, const QString &key);
    // A number field whose setting is kept as a decimal string ("23"), the way it is registered.
    // Only a number the field accepted is stored.
    void bindNumberText(NumberField *field, const QString &key);

    // The widget is enabled while the condition holds; checked again whenever one of the keys
    // changes.
    void bindEnabled(QWidget *widget, const QStringList &keys, std::function<bool()> condition);
    // The label shows the text made by the function, again whenever one of the keys changes.
    void bindLabel(QLabel *label, const QStringList &keys, std::function<QString()> text);

    // A setting through a named transformer; an invalid value when the transformer is missing,
    // answers none, or cannot work with the value.
    QVariant transformed(const QString &transformerName, const QString &key) const;
    QVariant transformedValue(const QString &transformerName, const QVariant &value) const;
    // A limit transformer's answer for a setting; false when there is none.
    bool transformedBool(const QString &transformerName, const QString &key) const;

private:
    void follow(const QStringList &keys, std::function<void()> refresh);
    void settingChanged(const QString &key);

    Settings &m_settings;
    const ValueTransformerRegistry &m_transformers;
    // The refreshers by the key they depend on.
    QHash<QString, std::vector<std::function<void()>>> m_followers;
};
