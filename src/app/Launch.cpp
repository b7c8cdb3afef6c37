#include "Launch.h"

#include "AppPaths.h"
#include "Bert.h"
#include "FileStamp.h"
#include "FolderList.h"
#include "FolderMerge.h"
#include "FolderRelocation.h"
#include "Importer.h"
#include "KeptEdits.h"
#include "Keys.h"
#include "Mover.h"
#include "Paths.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "TrashCan.h"
#include "Values.h"

#include <QCursor>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>

#include <cerrno>
#include <cstring>

namespace {

// The move-to-folder action of a folder ("play").
constexpr qint64 MoveToFolderAction = 2;

// Shows a busy cursor while the import, or the wait for the database, blocks the event loop.
class BusyCursor
{
public:
    explicit BusyCursor(Qt::CursorShape shape)
        : m_shown(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(shape);
    }
    ~BusyCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool m_shown;
};

} // namespace

Launch::Launch(Settings &settings, FolderList &folders, Bert &bert)
    : m_settings(settings)
    , m_folders(folders)
    , m_bert(bert)
    , m_importBound(Importer::DefaultBound)
    , m_importPoll(Importer::DefaultPollInterval)
{ }

QString Launch::importerProgram() const
{
    return m_importer.isEmpty() ? m_bundle.importer() : m_importer;
}

void Launch::setImportWait(std::chrono::milliseconds bound, std::chrono::milliseconds pollInterval)
{
    m_importBound = bound;
    m_importPoll = pollInterval;
}

int Launch::alert(const QString &message, const QString &info, const std::optional<QString> &ok,
                  const std::optional<QString> &cancel, int help, const QString &key)
{
    return m_bert.alertMessage(message, info, ok, cancel, help, m_window, key);
}

void Launch::readDB()
{
    save(false);
    if (m_abandoned)
        return;
    const QString database = Paths::databaseFile();
    if (!QFileInfo::exists(database) && QFileInfo::exists(AppPaths::previousSettingsFile()))
        importPreviousVersion();
    // Declined or failed import: nothing to load, ask or check until the next launch.
    if (m_abandoned || !QFileInfo::exists(database))
        return;
    removePreviousSettings();
    if (m_abandoned)
        return;
    loadDatabase();
    if (m_abandoned)
        return;
    checkDestinations();
}

bool Launch::ensureProgramFolder()
{
    const QString folder = Paths::programFolder();
    if (QFileInfo(folder).isDir())
        return true;
    // Unlike the platform the program came from, a fresh home folder has no
    // "Library/Application Support" yet, so the parents are made too. A file in the way still fails.
    if (files().makePath(QFile::encodeName(folder)) == 0 && QFileInfo(folder).isDir())
        return true;
    alert(tr("Unable to create Tidewick folder."),
          tr("Please check your \"Application Support\" folder inside your \"Library\" folder."), tr("Quit"),
          std::nullopt, 0);
    return false;
}

bool Launch::save(bool write)
{
    if (!ensureProgramFolder()) {
        if (m_terminate)
            m_terminate();
        if (m_abandoned)
            return false;
    }
    if (!write)
        return false;
    return writeUnderLock(true);
}

bool Launch::writeUnderLock(bool ask)
{
    std::optional<DatabaseLock> lock = lockDatabase(ask);
    if (!lock)
        return false;
    QList<Notice> notices;
    const bool written = writeDatabase(&notices);
    // The user may take a while to read what follows; a check need not wait for that.
    lock.reset();
    for (const Notice &notice : std::as_const(notices))
        alert(notice.message, notice.info, notice.ok, std::nullopt, notice.help);
    return written;
}

std::optional<DatabaseLock> Launch::lockDatabase(bool ask, LockPurpose purpose)
{
    const bool saving = purpose == LockPurpose::Save;
    const QString database = Paths::databaseFile();
    for (;;) {
        const QDeadlineTimer deadline(m_lockWait);
        bool timedOut = false;
        std::optional<BusyCursor> busy;
        Result<DatabaseLock> lock = DatabaseLock::acquire(
            database, true, [&] { return timedOut = deadline.hasExpired(); },
            [&] { busy.emplace(Qt::BusyCursor); });
        busy.reset();
        if (lock)
            return std::move(lock).value();
        if (!ask)
            return std::nullopt;
        if (!timedOut) {
            alert(saving ? tr("Unable to save the folder settings.")
                         : tr("Unable to read the folder settings."),
                  lock.error(), std::nullopt, std::nullopt, 0);
            return std::nullopt;
        }
        const int answer = alert(
            tr("A check of your folders is running."),
            saving ? tr("The checking client is storing what it found in the folder settings, so Tidewick "
                        "cannot save just now. This usually takes a moment only. Wait tries again; Cancel "
                        "leaves your changes unsaved, and you can save them later.")
                   : tr("The checking client is storing what it found in the folder settings, so Tidewick "
                        "cannot read them just now. This usually takes a moment only. Wait tries again; "
                        "Cancel leaves your folder list as it is."),
            tr("Wait"), Bert::AlertCancelButtonTitle(), CheckRunningHelp);
        if (m_abandoned || answer != 1)
            return std::nullopt;
    }
}

bool Launch::writeDatabase(QList<Notice> *notices)
{
    const QString database = Paths::databaseFile();
    bool created = false;
    if (!QFileInfo::exists(database)) {
        // Made empty first, with the permissions any new file gets, so that a failed write
        // below knows the file is its own to take back.
        if (files().writeNewFile(QFile::encodeName(database), {}, false, 0666) != 0) {
            notices->append({tr("Unable to save the folder settings."),
                             tr("Cannot create the file '%1'.").arg(QDir::toNativeSeparators(database)),
                             tr("Don't save"), 0});
            return false;
        }
        created = true;
    }

    bool keepAside = m_databaseUnreadable && !created;
    if (!created && !keepAside && FileStamp::of(database) != m_folders.fileStamp()) {
        // Written by somebody else since this program read or wrote it: a check stored what it
        // found. That is kept; everything the user edits comes from this list.
        const Result<Database::Contents> onDisk = Database::readFile(database);
        if (onDisk) {
            // Folders are paired by path: the file's folders are found again as ours were.
            FolderRelocation::relocate(onDisk->folders, Paths::home());
            m_folders.keepClientFindings(onDisk->folders);
        } else {
            keepAside = true; // damaged meanwhile: never replaced silently
        }
    }
    if (keepAside) {
        if (std::optional<Notice> failed = keepUnreadableDatabaseAside(database)) {
            notices->append(*failed);
            return false;
        }
    }

    const Status written = m_folders.archiveToFile(database);
    if (!written) {
        // Leave no empty file behind: the next launch would take it for a damaged database.
        if (created)
            files().removeFile(QFile::encodeName(database));
        notices->append({tr("Unable to save the folder settings."), written.error(), std::nullopt, 0});
        return false;
    }
    if (keepAside) {
        m_databaseUnreadable = false;
        notices->append(
            {tr("The folder list was saved."),
             tr("The earlier folder settings file, which Tidewick could not read, was kept as “%1” "
                "in the same folder.")
                 .arg(QFileInfo(m_keptAsidePath).fileName()),
             std::nullopt, UnreadableDatabaseHelp});
    }
    return true;
}

// The database that could not be read is never replaced silently: it goes aside under a name that
// says what it is, in the same folder, before the new list is written. Answers what to tell the
// user when that failed.
std::optional<Launch::Notice> Launch::keepUnreadableDatabaseAside(const QString &database)
{
    if (!QFileInfo::exists(database))
        return std::nullopt;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    const QByteArray name =
        QFile::encodeName(QFileInfo(database).fileName() + QStringLiteral(".unreadable-") + stamp);
    const QString folder = QFileInfo(database).absolutePath();
    int error = 0;
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = folder + u'/' + QFile::decodeName(Mover::numberedName(name, n));
        error = files().renameNoReplace(QFile::encodeName(database), QFile::encodeName(candidate));
        if (error == 0) {
            m_keptAsidePath = candidate;
            return std::nullopt;
        }
        if (error != EEXIST)
            break;
    }
    return Notice{tr("Unable to save the folder settings."),
                  tr("The folder settings file “%1” could not be read when Tidewick started, and it could "
                     "not be kept aside under another name (%2), so it was not replaced.")
                      .arg(QDir::toNativeSeparators(database), QString::fromLocal8Bit(std::strerror(error))),
                  std::nullopt, UnreadableDatabaseHelp};
}

void Launch::importPreviousVersion()
{
    const int answer = alert(
        tr("Would you like to import the previous folder settings?"),
        tr("Importing will populate your database with the settings from the previous version of Tidewick."),
        tr("Import"), Bert::AlertCancelButtonTitle(), 505);
    if (m_abandoned || answer != 1)
        return;

    Importer importer(importerProgram(), Paths::databaseFile(), AppPaths::importMarker());
    importer.setBound(m_importBound);
    importer.setPollInterval(m_importPoll);
    Importer::Report report;
    {
        BusyCursor busy(Qt::WaitCursor);
        report = importer.run();
    }
    if (report.outcome == Importer::Outcome::Imported)
        return;
    // As if the import had been declined: whatever the importer left is no database to load (it
    // did not exist before), and the question comes again at the next launch.
    files().removeFile(QFile::encodeName(Paths::databaseFile()));
    files().removeFile(QFile::encodeName(AppPaths::importMarker()));
    alert(tr("The previous folder settings were not imported."),
          report.reason + u' ' +
              tr("Tidewick goes on without them and offers the import again at the next launch."),
          std::nullopt, std::nullopt, 505);
}

void Launch::removePreviousSettings()
{
    const QString previous = AppPaths::previousSettingsFile();
    if (!QFileInfo::exists(previous))
        return;
    const int answer = alert(tr("Would you like to remove the previous folder settings?"),
                             tr("The previous folder setting files would be moved to the Trash."),
                             tr("Remove"), Bert::AlertCancelButtonTitle(), 0, QStringLiteral("cave"));
    // A failed move is not reported: the question simply comes again at the next launch.
    if (answer == 1 && !m_abandoned)
        TrashCan(files()).moveToTrash(previous);
}

void Launch::loadDatabase()
{
    const QString database = Paths::databaseFile();
    const Status read = m_folders.unarchiveWithFile(database);
    if (!read) {
        m_databaseUnreadable = true;
        alert(tr("Unable to read the folder settings."),
              read.error() + u"\n\n" +
                  tr("The file “%1” was left as it is. Tidewick starts with an empty folder list; when you "
                     "save, the unreadable file is first kept aside under a new name in the same folder.")
                      .arg(QDir::toNativeSeparators(database)),
              std::nullopt, std::nullopt, UnreadableDatabaseHelp);
        return;
    }
    // A folder found at a new place: store the corrected location without asking. A check that
    // keeps the database busy finds the folder again itself and stores the place with its
    // findings, so nobody is asked to wait for this.
    if (m_folders.relocateFolders(Paths::home()).databaseNeedsWriting())
        writeUnderLock(false);
}

bool Launch::revert()
{
    std::optional<DatabaseLock> lock = lockDatabase(true, LockPurpose::Read);
    if (!lock)
        return false;
    const QString database = Paths::databaseFile();
    if (!QFileInfo::exists(database)) {
        m_folders.setFolderList({});
        m_folders.makeCopy();
        return true;
    }
    const Status read = m_folders.unarchiveWithFile(database);
    lock.reset();
    if (!read) {
        alert(tr("Unable to read the folder settings."),
              read.error() + u"\n\n" + tr("Your folder list was left as it is."), std::nullopt, std::nullopt,
              UnreadableDatabaseHelp);
        return false;
    }
    m_databaseUnreadable = false;
    if (m_folders.relocateFolders(Paths::home()).databaseNeedsWriting())
        writeUnderLock(false);
    return true;
}

void Launch::checkDestinations()
{
    for (qsizetype i = 0; i < m_folders.countOfFolderList() && !m_abandoned; ++i) {
        const auto folder = m_folders.objectInFolderListAtIndex(i);
        if (Values::toInt(folder->data().value(TheActionKey)) != MoveToFolderAction)
            continue;
        const QString destination = Values::toString(folder->data().value(TheMoveToFolderKey));
        if (QFileInfo(Paths::standardized(destination)).isDir())
            continue;
        alert(tr("Destination folder '%1' is inaccessible.").arg(Paths::displayName(destination)),
              tr("You should the edit the record for the folder '%1' which is using this folder as a "
                 "destination.")
                  .arg(folder->name()),
              tr("Bummer!"), std::nullopt, 0);
    }
}

void Launch::checkMovedApplication()
{
    const QString home = m_settings.stringForKey(SettingsKeys::Home);
    if (home.isEmpty() || home == m_bundle.path())
        return;
    alert(tr("The application has been moved."),
          tr("No folder checking can be done if the Tidewick application was moved to a different place on "
             "your hard drive. This will be corrected when you quit."),
          std::nullopt, std::nullopt, 510, QStringLiteral("home"));
}

void Launch::offerKeptEdits()
{
    if (m_abandoned || !KeptEdits::exist())
        return;
    const QString when = QLocale().toString(KeptEdits::keptAt(), QLocale::ShortFormat);
    Result<Database::Folders> kept = KeptEdits::read(Paths::home());
    if (!kept) {
        KeptEdits::discard(&files());
        alert(tr("Unsaved changes from the last session could not be restored."),
              kept.error() + u"\n\n" + tr("The file that held them was moved to the Trash."), std::nullopt,
              std::nullopt, KeptEditsHelp);
        return;
    }
    const int answer =
        alert(tr("Would you like to restore the unsaved changes to the folder list?"),
              tr("Tidewick had to close on %1 (the desktop session ended) while the folder list had changes "
                 "that were not saved. Restore puts the changed list back so that you can check it and save "
                 "it; Discard moves the kept changes to the Trash.")
                  .arg(when),
              tr("Restore"), tr("Discard"), KeptEditsHelp);
    if (m_abandoned)
        return;
    if (answer == 1) {
        // The kept folders carry the findings of the checks before they were kept; those since
        // are in the database just read.
        FolderMerge::keepClientFindings(*kept, m_folders.folderList());
        // The snapshot stays that of the database, so the restored list counts as unsaved.
        m_folders.setFolderList(std::move(*kept));
        KeptEdits::remove(&files());
    } else {
        KeptEdits::discard(&files());
    }
}
