#pragma once

#include "ValueTransformer.h"

#include <QString>
#include <QStringList>

#include <optional>

// Schedule index to the schedule's name ("every 15 minutes"), from the "check" resource: a
// property list whose root is an array of strings, entry i naming standard schedule i. The
// names read as the end of "The current schedule is to check your folders %1." once lower-cased,
// and as a menu item with their first letter in upper case.
class VChess : public ValueTransformer
{
public:
    // Reads <resourcesDir>/check.plist. A missing or unreadable file leaves no names: every
    // answer is none, and loadError() says why.
    explicit VChess(const QString &resourcesDir);

    QVariant transformedValue(const QVariant &value) const override;

    // The localized name of the schedule at the index; nothing when the list has no entry there.
    std::optional<QString> nameForIndex(quint64 index) const;
    qsizetype count() const { return m_names.size(); }
    QString loadError() const { return m_loadError; }

private:
    // A null string for an entry that is not a string.
    QStringList m_names;
    QString m_loadError;
};
