#pragma once

#include "Archivable.h"
#include "Result.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class KeyedUnarchiver;

// The classes an unarchiver can bring back, by the name recorded as "$classname". Each factory
// plays the part of initWithCoder:: it is called with the unarchiver positioned on the archived
// object's keys, decodes them and answers the new record. It reports a damaged object by
// answering an error (or by calling KeyedUnarchiver::failWithError()); answering a null pointer
// makes the object nil, as an initWithCoder: that answers nil does.
//
// Foundation's own classes (arrays, dictionaries, strings, data, dates) are built into the
// unarchiver and need no entry here.
class ArchiveClassRegistry
{
public:
    using Factory = std::function<Result<std::shared_ptr<Archivable>>(KeyedUnarchiver &coder)>;

    // Registers factory under className, replacing an earlier one.
    void registerClass(const QString &className, Factory factory);
    bool contains(const QString &className) const { return m_factories.contains(className); }
    // The factory for className, or null when none is registered.
    const Factory *factory(const QString &className) const;

private:
    QHash<QString, Factory> m_factories;
};
