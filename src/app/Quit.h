#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class Bert;
class Candle;
class FolderList;
class Settings;

// Quitting: whether the program may end (the warning about checking being off, the offer to save
// the folder list), and, as it ends, handing the schedule to cron and recording where the
// application lies.
//
// Two ways lead out. The user's quit asks its questions. The end of the desktop session (or a
// termination signal) asks nothing, because nobody may be there to answer and the session
// manager will not wait: the crontab lines are still written, "Home" is still stored, and
// unsaved edits of the folder list are kept beside the database for the next launch instead of
// being saved unasked.
class Quit
{
    Q_DECLARE_TR_FUNCTIONS(Quit)

public:
    // The answers of applicationShouldTerminate(): the values the platform's application used.
    enum class Reply { Cancel = 0, Now = 1, Later = 2 };
    // The quit sheet's context in the shared sheet end handler.
    static constexpr int QuitSheetContext = 13;

    // The name of a standard schedule ("Chess"), or nothing for an index without one.
    using ScheduleName = std::function<std::optional<QString>(qint64 index)>;

    Quit(Settings &settings, FolderList &folders, Bert &bert, Candle &candle);

    void setWindow(QObject *window) { m_window = window; }
    // The running application bundle, stored as "Home".
    void setBundlePath(const QString &path) { m_bundlePath = path; }
    void setScheduleName(ScheduleName name) { m_scheduleName = std::move(name); }
    // Saves the folder list into the database (save: with a sender); answers whether it was
    // written.
    void setSave(std::function<bool()> save) { m_save = std::move(save); }

    // Later means: ask with the quit sheet, then pass its answer to quitSheetEnded().
    Reply applicationShouldTerminate();
    // The quit sheet's answer; true when the program is to end.
    bool quitSheetEnded(int code);
    // The end of a quit the user agreed to: the schedule is handed to cron with its notices,
    // and "Home" is stored. Runs once; later calls (and endSessionWithoutQuestions()) do nothing.
    void applicationWillTerminate();
    // The end without questions (session end, termination signal). Runs once, like
    // applicationWillTerminate(); whichever comes first does the work.
    void endSessionWithoutQuestions();
    bool hasEnded() const { return m_ended; }

    // The info text of the "cron" alert for the stored schedule index.
    QString scheduleInfo() const;

private:
    // Appends the crontab lines for the stored schedule.
    bool handOverSchedule(QString *error);
    void storeHome();
    int alert(const QString &message, const QString &info, const std::optional<QString> &ok,
              const std::optional<QString> &cancel, int help, const QString &key = {});

    Settings &m_settings;
    FolderList &m_folders;
    Bert &m_bert;
    Candle &m_candle;
    QPointer<QObject> m_window;
    QString m_bundlePath;
    ScheduleName m_scheduleName;
    std::function<bool()> m_save;
    bool m_ended = false;
};
