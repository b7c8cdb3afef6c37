#pragma once

#include <QString>
#include <QStringList>

class KeyedArchiver;

// An object of the program's own that can be written into a keyed archive (NSCoding): it names
// its class and encodes its fields under its own coder keys. Reading it back is the job of a
// factory registered under the class name (see ArchiveClassRegistry), which plays the part of
// initWithCoder:.
class Archivable
{
public:
    virtual ~Archivable() = default;

    // The name recorded as "$classname"; the registry looks the factory up under it.
    virtual QString className() const = 0;

    // The names recorded as "$classes": the class and its superclasses, most specific first.
    // A reader that does not know the class falls back on the next name it does know.
    virtual QStringList classHierarchy() const;

    virtual void encodeWithCoder(KeyedArchiver &coder) const = 0;

protected:
    Archivable() = default;
    Archivable(const Archivable &) = default;
    Archivable &operator=(const Archivable &) = default;
};
