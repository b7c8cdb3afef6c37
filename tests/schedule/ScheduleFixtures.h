#pragma once

// Helpers shared by the scheduling tests: a temporary home folder with the settings the
// schedules read, and small file utilities.

#include "Settings.h"
#include "SettingsKeys.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>
#include <optional>

namespace ScheduleFixtures {

// The defaults the application registers.
inline void registerDefaults(Settings &settings)
{
    settings.registerDefaults(SettingsKeys::registeredDefaults());
}

// A temporary home (TestHome) with a settings store in it; nothing touches the real home.
class TempHome : public TestHome
{
public:
    TempHome()
    {
        if (!TestHome::isValid())
            return;
        m_settings = std::make_unique<Settings>(filePath(QStringLiteral("settings.plist")));
        registerDefaults(*m_settings);
    }

    bool isValid() const { return TestHome::isValid() && m_settings; }
    Settings &settings() { return *m_settings; }

private:
    std::unique_ptr<Settings> m_settings;
};

inline bool writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    if (executable)
        return file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                   QFileDevice::ExeOther);
    return true;
}

// What cron makes of the command field of a crontab line (Debian's cron, as tried out on
// 3.0pl1-162): a backslash before "%" or before another backslash is dropped; the first "%"
// without one ends the command the shell gets, and what follows it becomes the command's standard
// input, with every further such "%" a line break. Tests run Candle's lines through this before
// the shell, so an unescaped "%" (or a lone escaping backslash) cannot pass there and fail in cron.
struct CronCommand
{
    QString command;              // for sh -c
    std::optional<QString> input; // none when the line holds no "%" of cron's
};

inline CronCommand cronCommand(const QString &field)
{
    CronCommand result;
    QString input;
    bool cut = false;
    for (qsizetype i = 0; i < field.size(); ++i) {
        QString &out = cut ? input : result.command;
        const QChar c = field.at(i);
        const QChar next = i + 1 < field.size() ? field.at(i + 1) : QChar();
        if (c == u'\\' && (next == u'%' || (!cut && next == u'\\'))) {
            out += next;
            ++i;
        } else if (c == u'%' && !cut) {
            cut = true;
        } else {
            out += c == u'%' ? QChar(u'\n') : c;
        }
    }
    if (cut)
        result.input = input;
    return result;
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace ScheduleFixtures
