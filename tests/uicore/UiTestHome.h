#pragma once

// A temporary HOME (and XDG folders) with the program's settings store in it, for the user
// interface tests; nothing touches the real home folder.

#include "Settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

class UiTestHome
{
public:
    UiTestHome()
    {
        if (!m_dir.isValid())
            return;
        qputenv("HOME", QFile::encodeName(m_dir.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral(".config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral(".local/share"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral(".cache"))));
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral(".local/state"))));
        m_settingsPath = Settings::pathForDomain(QStringLiteral("se.fenlow.tidewick"));
        reopenSettings();
    }

    bool isValid() const { return m_dir.isValid() && m_settings; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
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
    QTemporaryDir m_dir;
    QString m_settingsPath;
    std::unique_ptr<Settings> m_settings;
};
