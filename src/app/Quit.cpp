/*
 * Decides whether the program may end and does the last work as it ends.
 * applicationShouldTerminate warns when checking is off while folders are listed, then answers
 * Later for a modified folder list so the quit sheet asks; quitSheetEnded turns the sheet's answer
 * into save, keep or stay. The two ends, applicationWillTerminate and endSessionWithoutQuestions,
 * share m_ended, so whichever runs first hands the schedule to Candle through handOverSchedule and
 * stores Home, and the other then does nothing. Alerts go through Bert attached to m_window; the
 * session end writes its failures to stderr instead.
 */
#include "Quit.h"

#include "Bert.h"
#include "Candle.h"
#include "FolderList.h"
#include "KeptEdits.h"
#include "QuitSheet.h"
#include "Settings.h"
#include "SettingsKeys.h"

#include <cstdio>

Quit::Quit(Settings &settings, FolderList &folders, Bert &bert, Candle &candle)
    : m_settings(settings)
    , m_folders(folders)
    , m_bert(bert)
    , m_candle(candle)
{ }

int Quit::alert(const QString &message, const QString &info, const std::optional<QString> &ok,
                const std::optional<QString> &cancel, int help, const QString &key)
{
    // Every alert of this class goes through Bert, attached to the window given by setWindow, with
    // its key passed along.
    return m_bert.alertMessage(message, info, ok, cancel, help, m_window, key);
}

Quit::Reply Quit::applicationShouldTerminate()
{
    using namespace SettingsKeys;
    if (!m_settings.boolForKey(RunClient) && m_folders.countOfFolderList() > 0) {
        // The warning comes only when checking is off and at least one folder would go unchecked;
        // an answer of 0 cancels the quit, any other goes on to the check for unsaved edits.
        const int answer = alert(tr("Tidewick is not enabled."),
                                 tr("None of the folders will be scanned and no files will be touched until "
                                    "you turn on \"Enable\" and then quit Tidewick."),
                                 tr("Quit"), Bert::AlertCancelButtonTitle(), 0, QStringLiteral("guld"));
        if (answer == 0)
            return Reply::Cancel;
    }
    // Later hands the decision to the quit sheet; an unmodified list quits at once.
    return m_folders.modified() ? Reply::Later : Reply::Now;
}

bool Quit::quitSheetEnded(int code)
{
    switch (code) {
    case QuitSheet::SaveAndQuit:
        // The program quits also when saving failed (the save reported why). The edits are then
        // kept for the next launch rather than lost.
        if (!(m_save && m_save()) && m_folders.modified())
            KeptEdits::keep(m_folders.folderList());
        return true;
    case QuitSheet::Cancel: return false;
    // Any code other than SaveAndQuit and Cancel ends the program without saving or keeping the
    // edits.
    default: return true;
    }
}

QString Quit::scheduleInfo() const
{
    // Without a schedule-name function every index takes the numbered wording, e.g. index 7 gives
    // "according to schedule number 7, which this version of Tidewick does not know".
    const qint64 index = m_settings.integerForKey(SettingsKeys::ClientInterval);
    const std::optional<QString> name = m_scheduleName ? m_scheduleName(index) : std::nullopt;
    // The schedule that is handed over: the user's own, or the standard one. An index outside the
    // standard schedules has no name; say what is stored instead.
    const QString schedule =
        m_settings.boolForKey(SettingsKeys::OwnCron)
            ? tr("on your own schedule (%1)")
                  .arg(m_settings.stringForKey(SettingsKeys::CustomCron).simplified())
        : name
            ? name->toLower()
            : tr("according to schedule number %1, which this version of Tidewick does not know").arg(index);
    return tr("The checking process is scheduled through the built-in cron daemon, i.e. a standard UNIX "
              "background process.") +
           u'\n' + tr("NB. The current schedule is to check your folders %1.").arg(schedule);
}

bool Quit::handOverSchedule(QString *error)
{
    using namespace SettingsKeys;
    // The cron job is hidden when progress is not shown, and gets a log path only while LogToFile
    // is on; otherwise no log is passed.
    const bool hidden = !m_settings.boolForKey(ShowProgress);
    std::optional<QString> log;
    if (m_settings.boolForKey(LogToFile))
        log = m_settings.stringForKey(LogFileName);
    // OwnCron makes the user's cron text win over the standard schedule index.
    const Status installed = m_settings.boolForKey(OwnCron)
                                 ? m_candle.custom(m_settings.stringForKey(CustomCron), hidden, log)
                                 : m_candle.install(m_settings.integerForKey(ClientInterval), hidden, log);
    // The error text is filled only on failure and only when the caller gave a place for it.
    if (!installed && error)
        *error = installed.error();
    return installed.ok();
}

void Quit::applicationWillTerminate()
{
    if (m_ended)
        return;
    // Set before any alert, so a session end arriving while an alert waits returns at once instead
    // of repeating the work.
    m_ended = true;
    if (m_settings.boolForKey(SettingsKeys::RunClient)) {
        // Nothing is handed to cron for an empty list; the user only gets the notice with help
        // 504.
        if (m_folders.countOfFolderList() > 0) {
            alert(tr("Adding Tidewick to the cron table."), scheduleInfo(), std::nullopt, std::nullopt, 503,
                  QStringLiteral("cron"));
            QString error;
            if (!handOverSchedule(&error)) {
                // Most often a custom schedule that cron cannot take; the user must know that no
                // checking will run.
                alert(tr("Tidewick could not add its schedule to the cron table."),
                      error + u"\n\n" +
                          tr("Your folders will not be checked until this is put right. Open Tidewick "
                             "again, correct the schedule and quit."),
                      std::nullopt, std::nullopt, 503);
            } else if (!m_candle.warning().isEmpty()) {
                // A successful hand-over may still carry a warning from Candle about the log.
                alert(tr("Your folders will be checked without a log."),
                      m_candle.warning() + u"\n\n" +
                          tr("Open Tidewick again and choose a log file in a folder you can write to, or "
                             "switch the log off."),
                      std::nullopt, std::nullopt, 503);
            }
        } else {
            alert(
                tr("Folder list is empty - Tidewick will be disabled."),
                tr("You can re-enable Tidewick via the \"Enable\" option at the bottom of the main window."),
                std::nullopt, std::nullopt, 504, QStringLiteral("null"));
        }
    }
    // Home is stored on every path that gets past the once-only guard, also when checking is off.
    storeHome();
}

void Quit::endSessionWithoutQuestions()
{
    if (m_ended)
        return;
    m_ended = true;
    // Nobody can be asked now, and nothing is written into the database unasked.
    if (m_folders.modified()) {
        // Only a modified list is kept; a failure can only go to stderr, since no alert may wait
        // for an answer here.
        const Status kept = KeptEdits::keep(m_folders.folderList());
        if (!kept)
            std::fprintf(stderr, "Tidewick: the unsaved folder list could not be kept: %s\n",
                         qPrintable(kept.error()));
    }
    // The same condition as the asked quit, so cron gets the schedule on both ends.
    if (m_settings.boolForKey(SettingsKeys::RunClient) && m_folders.countOfFolderList() > 0) {
        QString error;
        if (!handOverSchedule(&error))
            std::fprintf(stderr, "Tidewick: %s\n", qPrintable(error));
    }
    storeHome();
}

void Quit::storeHome()
{
    m_settings.setString(SettingsKeys::Home, m_bundlePath);
    // The process ends soon after; the settings must be on disk by then.
    m_settings.synchronize();
}
