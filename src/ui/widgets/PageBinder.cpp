/*
 * Keeps page controls and settings in step in both directions. Each bind method hands a refresh
 * closure to follow, which runs it at once and files it under each key in m_followers.
 * Settings::valueChanged reaches settingChanged, which reruns the closures for that key. In the
 * other direction, each control's user signal writes the setting only when the value differs. Each
 * refresh blocks the control's signals while it sets the value, so a refresh is not written back
 * as another change. The closures hold QPointer guards, so a deleted control is skipped; its
 * closure stays registered.
 */
#include "PageBinder.h"

#include "NumberField.h"
#include "Settings.h"
#include "ValueTransformerRegistry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

PageBinder::PageBinder(Settings &settings, const ValueTransformerRegistry &transformers, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_transformers(transformers)
{
    connect(&m_settings, &Settings::valueChanged, this, &PageBinder::settingChanged);
}

void PageBinder::follow(const QStringList &keys, std::function<void()> refresh)
{
    // Runs once now, so the control shows the stored value from the moment it is bound. The same
    // closure is then copied under every key, so a change to any one of them reruns it.
    refresh();
    for (const QString &key : keys)
        m_followers[key].push_back(refresh);
}

void PageBinder::settingChanged(const QString &key)
{
    // A key with no bound control returns here without work.
    const auto found = m_followers.constFind(key);
    if (found == m_followers.constEnd())
        return;
    // Copied: a refresh may not add followers, but it must not see the list move either.
    const std::vector<std::function<void()>> refreshers = found.value();
    for (const auto &refresh : refreshers)
        refresh();
}

void PageBinder::bindChecked(QAbstractButton *button, const QString &key, bool inverted)
{
    // The guard lets the refresh skip a button that has been deleted while its closure is still
    // held in m_followers.
    const QPointer<QAbstractButton> guarded(button);
    follow({key}, [this, guarded, key, inverted] {
        if (!guarded)
            return;
        const QSignalBlocker blocker(guarded);
        // Comparing with inverted flips the value when inverted is set: a stored true shows
        // unchecked. The blocker stops toggled from firing, so this refresh stores nothing.
        guarded->setChecked(m_settings.boolForKey(key) != inverted);
    });
    connect(button, &QAbstractButton::toggled, this, [this, key, inverted](bool checked) {
        // Stores checked != inverted, so an inverted box that is checked stores false. The write
        // is skipped when the setting already holds that value.
        if (m_settings.boolForKey(key) != (checked != inverted))
            m_settings.setBool(key, checked != inverted);
    });
}

void PageBinder::bindIndex(QComboBox *box, const QString &key)
{
    const QPointer<QComboBox> guarded(box);
    follow({key}, [this, guarded, key] {
        if (!guarded)
            return;
        const QSignalBlocker blocker(guarded);
        const qint64 index = m_settings.integerForKey(key);
        // An index outside the list, such as 5 in a three-item box or any negative number, shows
        // no selection (-1) rather than a wrong item.
        guarded->setCurrentIndex(index >= 0 && index < guarded->count() ? int(index) : -1);
    });
    // activated fires only for the user's choices, not for setCurrentIndex, and index -1 is never
    // stored.
    connect(box, &QComboBox::activated, this, [this, key](int index) {
        if (index >= 0 && m_settings.integerForKey(key) != index)
            m_settings.setInteger(key, index);
    });
}

void PageBinder::bindText(QLineEdit *field, const QString &key)
{
    const QPointer<QLineEdit> guarded(field);
    follow({key}, [this, guarded, key] {
        if (!guarded)
            return;
        const QString stored = m_settings.stringForKey(key);
        // Setting an equal text would still reset the field's cursor and undo history, so the
        // field is left alone unless the text differs.
        if (guarded->text() != stored) {
            const QSignalBlocker blocker(guarded);
            guarded->setText(stored);
        }
    });
    // Stores once, when editing finishes, not on every keystroke.
    connect(field, &QLineEdit::editingFinished, this, [this, guarded, key] {
        if (guarded && m_settings.stringForKey(key) != guarded->text())
            m_settings.setString(key, guarded->text());
    });
}

void PageBinder::bindNumberText(NumberField *field, const QString &key)
{
    const QPointer<NumberField> guarded(field);
    follow({key}, [this, guarded, key] {
        if (!guarded)
            return;
        const QSignalBlocker blocker(guarded);
        // The setting is kept as text but is read here as an integer and narrowed to int for the
        // field.
        guarded->setValue(int(m_settings.integerForKey(key)));
    });
    connect(field, &NumberField::valueChanged, this, [this, key](int value) {
        // Stored as decimal text, so 23 becomes "23". The comparison is made on the text, so an
        // equal value writes nothing.
        const QString text = QString::number(value);
        if (m_settings.stringForKey(key) != text)
            m_settings.setString(key, text);
    });
}

void PageBinder::bindEnabled(QWidget *widget, const QStringList &keys, std::function<bool()> condition)
{
    const QPointer<QWidget> guarded(widget);
    // The condition is moved into the closure. With an empty key list it is evaluated only once,
    // by follow.
    follow(keys, [guarded, condition = std::move(condition)] {
        if (guarded)
            guarded->setEnabled(condition());
    });
}

void PageBinder::bindLabel(QLabel *label, const QStringList &keys, std::function<QString()> text)
{
    const QPointer<QLabel> guarded(label);
    follow(keys, [guarded, text = std::move(text)] {
        if (guarded)
            guarded->setText(text());
    });
}

QVariant PageBinder::transformedValue(const QString &transformerName, const QVariant &value) const
{
    // A name with no registered transformer gives an invalid QVariant.
    const ValueTransformer *transformer = m_transformers.valueTransformerForName(transformerName);
    if (!transformer)
        return {};
    // A value the transformer cannot work with shows as none rather than ending the program.
    const Result<QVariant> answer = transformer->checkedTransformedValue(value);
    return answer ? *answer : QVariant();
}

QVariant PageBinder::transformed(const QString &transformerName, const QString &key) const
{
    // The stored value goes through TransformerValues::fromPlist before the transformer sees it.
    return transformedValue(transformerName, TransformerValues::fromPlist(m_settings.value(key)));
}

bool PageBinder::transformedBool(const QString &transformerName, const QString &key) const
{
    const QVariant answer = transformed(transformerName, key);
    // An invalid answer (no transformer, no answer, or an unusable value) counts as false;
    // otherwise the value's own toBool decides.
    return answer.isValid() && answer.toBool();
}
