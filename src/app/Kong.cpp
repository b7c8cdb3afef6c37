/*
 * Puts the launch, saving, quitting and session end in order, passing the real work to Launch and
 * Quit. It tracks a Stage that goes from Starting through Loading and Running to Ending. Launch's
 * terminate hook can set Ending in the middle of the launch, so every launch step checks the stage
 * again after calls that may end the program. terminate() and endSession() each emit terminated()
 * once the end has been handed over. The remaining slots answer window commands: the warnings
 * summary, opening and choosing the log file, the cron field check, menus and help.
 */
#include "Kong.h"

#include "Bert.h"
#include "Candle.h"
#include "FolderList.h"
#include "KeptEdits.h"
#include "Launch.h"
#include "Launcher.h"
#include "LogFileChooser.h"
#include "Paths.h"
#include "QuitSheet.h"
#include "Reservoir.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "ValueTransformerRegistry.h"
#include "Wolf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cstdio>

namespace {

// A command counts as runnable when it is an executable path itself, or when QStandardPaths finds
// an executable of that name on the search path.
bool canRun(const QString &command)
{
    return QFileInfo(command).isExecutable() || !QStandardPaths::findExecutable(command).isEmpty();
}

} // namespace

Kong::Kong(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_helpBook(services.bundle.helpFolder())
{
    // The four pointers are dereferenced below. The assert checks them only in debug builds.
    Q_ASSERT(services.settings && services.folders && services.bert && services.candle);
    m_launch = std::make_unique<Launch>(*services.settings, *services.folders, *services.bert);
    m_launch->setBundle(services.bundle);
    // A launch step that must stop the program (for example, the program folder cannot be made)
    // goes through terminate(), with its questions, and may set the stage to Ending.
    m_launch->setTerminate([this] { terminate(); });
    m_quit = std::make_unique<Quit>(*services.settings, *services.folders, *services.bert, *services.candle);
    m_quit->setBundlePath(services.bundle.path());
    m_quit->setScheduleName(services.scheduleName);
    // Quit saves through Kong::save, so folderListStateChanged is emitted for its saves too.
    m_quit->setSave([this] { return save(true); });
    if (services.helpOpener)
        m_helpBook.setOpener(services.helpOpener);
}

Kong::~Kong() = default;

void Kong::setWindow(QObject *window)
{
    m_window = window;
    m_launch->setWindow(window);
    m_quit->setWindow(window);
}

void Kong::awakeFromNib()
{
    Bert *bert = m_services.bert;
    // Three sources lead to notify(): Bert's signal, the reservoir's change and Kong's own
    // warningsChanged.
    connect(bert, &Bert::warningsChanged, this, &Kong::notify);
    connect(&bert->warnings(), &Reservoir::changed, this, &Kong::notify);
    connect(this, &Kong::warningsChanged, this, &Kong::notify);
    connect(bert, &Bert::helpRequested, this, &Kong::helpNumber);
}

void Kong::loadFolderList()
{
    // Runs only once. The later call from applicationDidFinishLaunching returns here when loading
    // has already happened.
    if (m_stage != Stage::Starting)
        return;
    m_stage = Stage::Loading;
    // notify() answers this signal, so the warnings summary is ready for the first frame.
    emit warningsChanged();

    m_launch->readDB();
    // readDB may have ended the program through the terminate hook. Offering kept edits then makes
    // no sense.
    if (m_stage == Stage::Ending)
        return;
    m_launch->offerKeptEdits();
    emit folderListStateChanged();
}

void Kong::applicationDidFinishLaunching()
{
    loadFolderList();
    // Also when it runs again while an alert of its own waits.
    if (m_stage != Stage::Loading || m_finishingLaunch)
        return;
    // The flag is set before anything that can show an alert, and it is never cleared, so the rest
    // of the launch runs once.
    m_finishingLaunch = true;

    if (!m_services.notifier)
        m_wolf = std::make_unique<Wolf>(m_services.bundle.resources());
    // The injected notifier wins. The Wolf, made only when there is no notifier, is used
    // otherwise.
    m_services.candle->setNotifier([this](int number) {
        if (m_services.notifier)
            m_services.notifier(number);
        else if (m_wolf)
            m_wolf->howl(unsigned(number));
    });
    // Done before the stage becomes Running. An end before this point therefore leaves the crontab
    // and files untouched (see endSession).
    takeScheduleOutOfCron();
    m_stage = Stage::Running;

    m_launch->checkMovedApplication();
    // An alert here may let endSession run meanwhile.
    if (m_stage == Stage::Ending)
        return;
    if (m_services.settings->boolForKey(SettingsKeys::AutoMobile))
        emit quietUpdateCheckRequested();
}

// The checking client must not run while the folder list is being edited: its lines leave the
// crontab until the quit writes them again.
void Kong::takeScheduleOutOfCron()
{
    Candle &candle = *m_services.candle;
    // A Status that converts to true means the lines were taken out.
    const Status removed = candle.uninstall();
    // Without a crontab command nobody can have written the lines, so there is nothing to warn of.
    if (removed || !canRun(candle.crontabCommand()))
        return;
    m_services.bert->alertMessage(
        tr("Tidewick could not take its schedule out of the cron table."),
        removed.error() + u"\n\n" +
            tr("While Tidewick is open, the checking client may still be started on its schedule."),
        std::nullopt, std::nullopt, 503, m_window, QString());
}

int Kong::cronWordCount(const QString &specification)
{
    return int(specification.split(u' ').size());
}

void Kong::controlTextDidEndEditing(int tag)
{
    // Other tags and missing services are ignored.
    if (tag != CustomCronFieldTag || !m_services.bert || !m_services.settings)
        return;
    const int words = cronWordCount(m_services.settings->stringForKey(SettingsKeys::CustomCron));
    // Exactly five words pass silently. Any other count only informs, and the setting keeps its
    // text.
    if (words == 5)
        return;
    m_services.bert->alertMessage(tr("The cron specification must have five words."),
                                  tr("Your current setting uses %1 words. You need five items, separated by "
                                     "spaces, to specify: minutes, "
                                     "hours, days, months, and day of the week, respectively.")
                                      .arg(words),
                                  std::nullopt, std::nullopt, 507, m_window, QString());
}

bool Kong::save(bool write)
{
    const bool written = m_launch->save(write);
    // Emitted whether or not the database was written.
    emit folderListStateChanged();
    return written;
}

bool Kong::terminate()
{
    // Once the end is under way, every further quit request agrees at once.
    if (m_stage == Stage::Ending)
        return true;
    // Asked to quit again while the first request still waits for an answer.
    if (m_asking)
        return false;
    // Blocks re-entry while Quit or the quit sheet waits for an answer. A second request answers
    // false meanwhile.
    m_asking = true;
    const Quit::Reply reply = m_quit->applicationShouldTerminate();
    bool agreed = reply == Quit::Reply::Now;
    // Later leaves the choice to the quit sheet. Without a sheet, Cancel goes to Quit through
    // end().
    if (reply == Quit::Reply::Later && m_stage != Stage::Ending) {
        const int code =
            m_services.quitSheet ? m_services.quitSheet->runQuitSheet(m_window) : QuitSheet::Cancel;
        // Checked again because endSession may have run while the sheet was open.
        agreed = m_stage != Stage::Ending && end(code, Quit::QuitSheetContext);
    }
    m_asking = false;
    // The session ended while a question waited: it has handed everything over already.
    if (m_stage == Stage::Ending)
        return true;
    if (!agreed)
        return false;
    finish();
    return true;
}

void Kong::finish()
{
    // Set first, so that any terminate() or endSession() reached during Quit's work sees Ending.
    m_stage = Stage::Ending;
    m_launch->abandon();
    m_quit->applicationWillTerminate();
    emit terminated();
}

void Kong::endSession()
{
    // Alerts that still wait answer at once from now on, and no new one is shown.
    m_services.bert->setPresenter(nullptr);
    if (m_stage == Stage::Ending) {
        // A quit is under way (its notices may be on screen): let it finish without them.
        emit terminated();
        return;
    }
    // The stage before the end chooses whether Quit hands the schedule over or the files are left
    // alone.
    const Stage reached = m_stage;
    m_stage = Stage::Ending;
    m_launch->abandon();
    if (reached == Stage::Running) {
        m_quit->endSessionWithoutQuestions();
    } else {
        // The launch had not taken the crontab lines out yet: everything is still as the last
        // quit left it, and so it stays. Only edits restored from the last session are kept again,
        // as their file is gone by now.
        if (m_services.folders->modified()) {
            // Alerts can no longer be shown, so a failure goes only to standard error.
            const Status kept = KeptEdits::keep(m_services.folders->folderList());
            if (!kept)
                std::fprintf(stderr, "Tidewick: the unsaved folder list could not be kept: %s\n",
                             qPrintable(kept.error()));
        }
        // Settings are written out before the event loop may stop.
        m_services.settings->synchronize();
    }
    emit terminated();
}

bool Kong::end(int code, int context, const QString &chosenPath)
{
    switch (context) {
    // Only the quit sheet's answer can let a quit go on. The log chooser always answers false.
    case Quit::QuitSheetContext: return m_quit->quitSheetEnded(code);
    case LogFileChooserContext:
        // Code 1 with a non-empty path stores the choice in its standardized, abbreviated form.
        // Any other answer leaves LogFileChooser's setting unchanged.
        if (code == 1 && !chosenPath.isEmpty())
            m_services.settings->setString(SettingsKeys::LogFileName,
                                           Paths::abbreviated(Paths::standardized(chosenPath)));
        return false;
    default: return false;
    }
}

void Kong::notify()
{
    const Reservoir &warnings = m_services.bert->warnings();
    // n is how many of total messages are suppressed. For example, 3 of 10 gives "Currently, 3 of
    // 10 messages are suppressed." Because n == total is tested before n == 1, a total of 1 with 1
    // suppressed reads "all 1 messages".
    const int n = int(warnings.count());
    const int total = int(warnings.max());
    QString text;
    if (n == 0)
        text = tr("None of the %1 messages are suppressed.").arg(total);
    else if (n == total)
        text = tr("Right now, all %1 messages are suppressed.").arg(total);
    else if (n == 1)
        text = tr("Currently, 1 of %1 messages is suppressed.").arg(total);
    else
        text = tr("Currently, %1 of %2 messages are suppressed.").arg(n).arg(total);
    // True only when nothing is suppressed, which turns the check box on.
    emit warningsSummaryChanged(n == 0, text);
}

void Kong::btnx(CommandTag tag, bool checked)
{
    switch (tag) {
    case CommandTag::WarningsCheckBox:
        if (checked)
            m_services.bert->warnings().reset();
        else
            m_services.bert->warnings().set();
        // notify() then rebuilds the summary from the reservoir.
        emit warningsChanged();
        break;
    case CommandTag::CopyScheduleToCustomCron: copyStandardSchedule(); break;
    case CommandTag::OpenLogFile: openLogFile(); break;
    case CommandTag::OpenActionMenu:
    case CommandTag::OpenRuleMenu: emit popUpMenuRequested(tag); break;
    case CommandTag::ChooseLogFile: chooseLogFile(); break;
    default: break;
    }
}

void Kong::copyStandardSchedule()
{
    const ValueTransformer *cronos =
        m_services.transformers ? m_services.transformers->valueTransformerForName(VCronosNibName) : nullptr;
    // Nothing happens without a registry or without a transformer of that name.
    if (!cronos)
        return;
    const QVariant fields =
        cronos->transformedValue(m_services.settings->integerForKey(SettingsKeys::ClientInterval));
    // An invalid result from the transformer leaves CustomCron as it was.
    if (fields.isValid())
        m_services.settings->setString(SettingsKeys::CustomCron, fields.toString());
}

QString Kong::applicationDisplayName(const QString &application)
{
    return application == Launcher::defaultTextEditor() ? tr("Default Editor") : application;
}

void Kong::openLogFile()
{
    const QString log = Paths::standardized(m_services.settings->stringForKey(SettingsKeys::LogFileName));
    // A missing log, or a folder at that path, only brings an alert; nothing is launched.
    if (!QFileInfo(log).isFile()) {
        m_services.bert->alertMessage(tr("The log file does not exist yet."),
                                      tr("It will be created the next time Tidewick checks your folders."),
                                      tr("Sigh"), std::nullopt, 0, m_window, QString());
        return;
    }
    // Without a launcher, the command does nothing and says nothing.
    if (!m_services.launcher)
        return;
    // "LogApp" itself stays as the user set it; the way out only changes this one opening.
    QString application = m_services.settings->stringForKey(SettingsKeys::LogApp);
    // Each failed opening asks again. An answer of 0 retries with the default editor; any other
    // answer gives up.
    while (!m_services.launcher->openFileWithApplication(log, application)) {
        const int answer = m_services.bert->alertMessage(
            tr("Unable to open your text application."),
            tr("The application '%1' cannot be launched.").arg(applicationDisplayName(application)),
            tr("Bummer!"), tr("Use Default Editor"), 506, m_window, QString());
        if (answer != 0)
            return;
        application = Launcher::defaultTextEditor();
    }
}

void Kong::chooseLogFile()
{
    if (!m_services.logChooser)
        return;
    const QString current = Paths::standardized(m_services.settings->stringForKey(SettingsKeys::LogFileName));
    const QFileInfo info(current);
    LogFileChooser::Request request;
    // The chooser opens at the current log's folder, with its file name filled in.
    request.folder = info.path();
    request.name = info.fileName();
    request.approve = [this](const QString &path) { return panelIsValidFilename(path); };
    QString chosen;
    const int code = m_services.logChooser->run(m_window, request, &chosen);
    // Routed through end(), which stores the path only for code 1.
    end(code, LogFileChooserContext, chosen);
}

bool Kong::panelIsValidFilename(const QString &path)
{
    const QFileInfo info(path);
    // Answers false every time. The panel appears only when alertPanel is set.
    const auto refuse = [this](const QString &title, const QString &message) {
        if (m_services.alertPanel)
            m_services.alertPanel(title, message, tr("Bummer!"));
        return false;
    };
    // A dangling symbolic link counts as existing. isFile() is false for it, so it is refused.
    if (info.exists() || info.isSymLink()) {
        // A folder cannot take log lines, writable or not.
        if (info.isFile() && info.isWritable())
            return true;
        return refuse(
            tr("No write permission to file '%1'.").arg(info.fileName()),
            tr("The file may be locked or owned by a different user. Please select a different file."));
    }
    // Made only to see that it can be made, and only if nothing of that name appeared meanwhile.
    QFile probe(path);
    // NewOnly fails when a file of that name exists, so the probe never truncates or removes
    // another file.
    if (probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        probe.close();
        probe.remove();
        return true;
    }
    return refuse(
        tr("No write permission to create file '%1'.").arg(info.fileName()),
        tr("The folder may be locked or owned by a different user. Please choose a different location."));
}

QString Kong::supportMailAddress() const
{
    const BundleInfo &info = m_services.info;
    QString address = QStringLiteral("mailto:") + info.supportAddress + QStringLiteral("?Subject=") +
                      info.name + u' ' + info.shortVersion;
    // Every space, including the one between name and version, becomes %20. No other character is
    // escaped.
    return address.replace(u' ', QStringLiteral("%20"));
}

void Kong::revertToSaved()
{
    const int answer =
        m_services.bert->alertMessage(tr("Do you want to revert to the saved folder list?"),
                                      tr("Your changes will be lost if you revert to the saved folder list."),
                                      tr("Revert"), Bert::AlertCancelButtonTitle(), 0, m_window, QString());
    // Only answer 1 (Revert) goes on.
    if (answer != 1)
        return;
    // The result of revert is not used. The state signal is emitted either way.
    m_launch->revert();
    emit folderListStateChanged();
}

void Kong::menu(CommandTag tag)
{
    switch (tag) {
    case CommandTag::Save: save(true); break;
    case CommandTag::Revert: revertToSaved(); break;
    case CommandTag::HomePage:
        if (m_services.launcher && !m_services.info.homePage.isEmpty())
            m_services.launcher->openUrl(QUrl(m_services.info.homePage));
        break;
    case CommandTag::SupportMail:
        if (m_services.launcher && !m_services.info.supportAddress.isEmpty())
            m_services.launcher->openUrl(QUrl(supportMailAddress()));
        break;
    case CommandTag::FoldersTab:
    case CommandTag::ScheduleTab:
    // The index is the tag's distance from FoldersTab, so FoldersTab gives 0.
    case CommandTag::OptionsTab: emit tabRequested(int(tag) - int(CommandTag::FoldersTab)); break;
    default: break;
    }
}

bool Kong::validateMenuItem(CommandTag tag) const
{
    // Save and Revert are enabled only while the list is modified. Every other tag is always
    // enabled.
    if (tag == CommandTag::Save || tag == CommandTag::Revert)
        return m_services.folders->modified();
    return true;
}

void Kong::help(const QString &anchor)
{
    m_helpBook.open(anchor);
}

void Kong::helpNumber(int number)
{
    // The number is used as the anchor; for example, 503 opens the anchor "503".
    help(QString::number(number));
}
