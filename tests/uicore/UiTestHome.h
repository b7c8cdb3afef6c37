#pragma once

// A temporary home (TestHome) with the program's settings store in it, for the user interface
// tests; nothing touches the real home folder.

#include "Settings.h"
#include "TestHome.h"

#include <memory>

class UiTestHome : public TestHome
{
public:
    UiTestHome()
    {
        if (!TestHome::isValid())
            return;
        m_settingsPath = Settings::pathForDomain(QStringLiteral("se.fenlow.tidewick"));
        reopenSettings();
    }

    bool isValid() const { return TestHome::isValid() && m_settings; }
    QString settingsPath() const { return m_settingsPath; }
    Settings &settings() { return *m_settings; }

    // A new store on the same file, as at the next start of the program.
    Settings &reopenSettings()
    {
        m_settings.reset();
        m_settings = std::make_unique<Settings>(m_settingsPath);
        return *m_settings;
    }

    // What the settings file on disk holds under key (a fresh store reads it).
    PlistValue storedOnDisk(const QString &key) const
    {
        Settings fresh(m_settingsPath);
        return fresh.persistentDomain().value(key);
    }

private:
    QString m_settingsPath;
    std::unique_ptr<Settings> m_settings;
};
