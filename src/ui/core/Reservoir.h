#pragma once

#include "SettingsKeys.h"

#include <QObject>
#include <QString>
#include <QStringList>

class Settings;

// The known keys of the warnings that the user can switch off ("Warnings" in the settings).
inline const QString WarningsKeys = SettingsKeys::warningKeys().join(u',');
// The settings key the warnings are stored under.
inline const QString WarningsName = SettingsKeys::Warnings;

// A named set of on/off flags, all on by default. Only the keys that are switched off are stored,
// as an array of strings under the set's name, in the order they were switched off; an absent
// value means every flag is on.
//
// Switching one flag leaves writing to disk to the caller (an alert switches a warning off and
// then synchronizes once); switching all of them on or off writes at once.
class Reservoir : public QObject
{
    Q_OBJECT

public:
    // Reads the stored list and drops what does not belong in it (keys outside the known keys,
    // repeated keys, entries that are not strings); when something was dropped the cleaned list
    // is written back at once, so a key that is no longer known disappears at the next start.
    Reservoir(Settings &settings, const QString &name, const QString &commaSeparatedKeys,
              QObject *parent = nullptr);

    QString name() const { return m_name; }
    // The known keys, in the given order.
    QStringList keys() const { return m_keys; }
    // The keys now switched off, in the order they were switched off.
    QStringList switchedOff() const { return m_off; }

    // How many keys are switched off, and how many are known.
    unsigned count() const;
    unsigned max() const;

    // Switches every key on (the stored value goes away) and writes the settings to disk.
    void reset();
    // Switches every known key off, in key order, and writes the settings to disk.
    void set();

    // False when the key is switched off; true otherwise, also for a key that is not known.
    bool onForKey(const QString &key) const;
    // Stores the change but does not write the settings to disk.
    void setOn(bool on, const QString &key);

signals:
    // The set of switched-off keys changed, through this object or because the stored value was
    // changed elsewhere (a settings window going back to its initial values).
    void changed();

private:
    void store();
    void followStoredValue(const QString &key);
    // The stored list without the entries that do not belong in it; *dropped tells whether any
    // were left out.
    QStringList readStored(bool *dropped) const;

    Settings &m_settings;
    QString m_name;
    QStringList m_keys;
    QStringList m_off;
    bool m_storing = false;
};
