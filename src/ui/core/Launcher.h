#pragma once

#include <QString>
#include <QUrl>

// Starts applications and opens addresses the way the desktop does. An application is named as
// the user names it in the settings: a desktop entry id ("org.example.Editor" or with ".desktop"),
// a program in PATH or a program's path, or the name that stands for the desktop's default text
// editor. The real one is DesktopLauncher; tests record the requests.
class Launcher
{
public:
    // The name that stands for the desktop's default text editor (the application that opens
    // plain text).
    static QString defaultTextEditor() { return QStringLiteral("TextEdit"); }

    virtual ~Launcher() = default;

    // Opens the file with the application and brings it to the front. Answers false when the
    // application cannot be found or started.
    virtual bool openFileWithApplication(const QString &path, const QString &application) = 0;
    // Opens a web or mail address in the user's browser or mail program.
    virtual bool openUrl(const QUrl &url) = 0;
};
