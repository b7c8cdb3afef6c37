#pragma once

#include "PlistValue.h"
#include "Result.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

// The user's settings: a persistent domain kept in a property-list file, over a layer of
// registered defaults that apply while the user has not stored a value of their own.
//
// The file is read in either property-list format and always written in the binary one, and
// only when something changed. Readers convert the stored value the way Foundation's user
// defaults do, so a setting registered as the string "YES" reads as true and "15" reads as 15.
//
// A damaged file never stops the program: the registered defaults apply, the damaged bytes are
// kept in a copy beside the file (never overwriting an earlier copy), loadError() says what was
// wrong, and the next save replaces the damaged file with a good one.
class Settings : public QObject
{
    Q_OBJECT

public:
    // path: the persistent domain's file. Other domains are looked up in the same folder.
    explicit Settings(const QString &path, QObject *parent = nullptr);
    ~Settings() override;

    // "~/Library/Preferences", with ~ the current home folder.
    static QString preferencesFolder();
    // The file that holds a domain's settings: "~/Library/Preferences/<domain>.plist".
    static QString pathForDomain(const QString &domain);

    QString path() const { return m_path; }

    // Adds the values to the registered defaults, replacing earlier ones under the same keys.
    // Registered defaults are never written to the file.
    void registerDefaults(const PlistDictionary &defaults);
    const PlistDictionary &registeredDefaults() const { return m_registered; }
    // The values the user stored, as they will be written.
    const PlistDictionary &persistentDomain() const { return m_persistent; }

    // The stored value, else the registered default, else a null value.
    PlistValue value(const QString &key) const;
    bool boolForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    // Strings as they are, numbers formatted; a null string for any other value.
    QString stringForKey(const QString &key) const;
    // The array, or an empty one when the value is not an array.
    PlistArray arrayForKey(const QString &key) const;

    // Stores a value in the persistent domain; a null value removes the key.
    void setValue(const QString &key, const PlistValue &value);
    void setBool(const QString &key, bool value);
    void setInteger(const QString &key, qint64 value);
    void setDouble(const QString &key, double value);
    void setString(const QString &key, const QString &value);
    void removeValue(const QString &key);
    // One setValue() per entry, in the dictionary's order.
    void setValuesForKeysWithDictionary(const PlistDictionary &values);

    // Writes the persistent domain to its file (atomically, binary format) when something
    // changed since the last write, creating the folder if needed. Changes are also saved on
    // their own shortly after they are made while an event loop runs.
    Status synchronize();
    bool hasUnsavedChanges() const { return m_dirty; }

    // The stored settings of another domain in the same folder, or nothing when it has no file
    // or its file cannot be read as a dictionary. The own domain answers its current values.
    std::optional<PlistDictionary> persistentDomainForName(const QString &name) const;

    // Empty when the file was read or did not exist; otherwise a sentence saying why it could
    // not be used.
    QString loadError() const { return m_loadError; }
    // Where the damaged file was kept; empty when nothing was damaged or the copy failed.
    QString damagedCopyPath() const { return m_damagedCopyPath; }

    // The conversions of every value read through this store, usable on any value; a string is
    // read by the rules of NumberText.
    static bool boolFromValue(const PlistValue &value);
    static qint64 integerFromValue(const PlistValue &value);
    static double doubleFromValue(const PlistValue &value);
    static QString stringFromValue(const PlistValue &value);

signals:
    // The value that value(key) answers changed (stored, removed or newly registered).
    void valueChanged(const QString &key);

private:
    void load();
    QString keepDamagedCopy(const QByteArray &bytes, const QString &reason);
    void storeChange(const QString &key, const PlistValue &oldEffective);
    void scheduleSave();

    QString m_path;
    PlistDictionary m_registered;
    PlistDictionary m_persistent;
    QString m_loadError;
    QString m_damagedCopyPath;
    bool m_dirty = false;
    // Set when the file exists but could not be read or kept: writing would destroy it.
    bool m_writeBlocked = false;
    QTimer m_saveTimer;
};
