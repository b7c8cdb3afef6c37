#pragma once

#include "BundleLayout.h"
#include "DatabaseLock.h"
#include "FileOps.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class Bert;
class FolderList;
class Settings;

// Loading and saving the folder database at launch and on request, with every question and
// warning that goes with it: making the program folder, the one-time import of the previous
// version's folder settings, the removal of that version's file, reading the database (writing it
// back at once when a folder was found at a new place), the check of the "Moved To" destinations,
// and the check that the application was not moved since the last quit.
//
// Every write of the database happens under its lock (DatabaseLock), which a check holds while it
// reads the file and while it stores what it found. A save waits for it a few seconds with a busy
// cursor, then asks whether to wait longer; nothing is written without it. Under the lock a save
// first looks whether somebody wrote the file since this program read or wrote it, and if so
// takes the checking client's findings from it (FolderMerge), so a check that ran meanwhile is not
// undone. Alerts are shown after the lock is given back, so a check never waits for the user.
//
// It decides and asks through Bert; it shows nothing itself, so tests drive it with scripted
// answers. Its file work (the program folder, the database file, keeping a file aside, the Trash)
// goes through FileOps, so tests can make any step of it fail.
class Launch
{
    Q_DECLARE_TR_FUNCTIONS(Launch)

public:
    // Help numbers of the alerts this class adds to the described ones.
    static constexpr int KeptEditsHelp = 511;
    static constexpr int UnreadableDatabaseHelp = 512;
    static constexpr int CheckRunningHelp = 513;
    // How long a save waits for a check that is using the database before it asks.
    static constexpr std::chrono::milliseconds DefaultLockWait{3000};

    Launch(Settings &settings, FolderList &folders, Bert &bert);

    // The window every alert attaches to.
    void setWindow(QObject *window) { m_window = window; }
    // The running application bundle ("Tidewick.app"): its path is compared with "Home", and the
    // importer lies in it unless setImporterProgram() names another.
    void setBundle(const BundleLayout &bundle) { m_bundle = bundle; }
    const BundleLayout &bundle() const { return m_bundle; }
    void setImporterProgram(const QString &program) { m_importer = program; }
    QString importerProgram() const;
    // How long the import may take, and how often its files are looked for.
    void setImportWait(std::chrono::milliseconds bound, std::chrono::milliseconds pollInterval);
    // How long a save waits for the database lock each time before it asks whether to wait longer.
    void setLockWait(std::chrono::milliseconds bound) { m_lockWait = bound; }
    // Asks the application to quit (through the whole quit sequence) when the program folder
    // cannot be made. The program may keep running if the user cancels.
    void setTerminate(std::function<void()> terminate) { m_terminate = std::move(terminate); }
    // The file-system calls to use instead of the real ones (the caller keeps them alive).
    void setFileOps(FileOps *ops) { m_fileOps = ops; }

    // Stops what is left of the launch: the program ends while an alert of it was waiting.
    void abandon() { m_abandoned = true; }
    bool isAbandoned() const { return m_abandoned; }

    // Loads the database with its questions (readDB).
    void readDB();
    // save: with write false makes sure the program folder exists; with write true the folder
    // list is archived into the database too. Answers whether the database was written: not when
    // the user cancelled the wait for a running check, so the list still counts as modified.
    bool save(bool write);
    // Reads the saved folder list again under the database lock, replacing the list in memory (an
    // empty list when nothing was ever saved). A database that cannot be read leaves the list as
    // it is and says why. Answers whether the list was replaced.
    bool revert();
    // Warns when the application lies elsewhere than at the last quit ("Home").
    void checkMovedApplication();
    // Offers the edits kept when the last session ended without a chance to ask.
    void offerKeptEdits();

    // The database existed at launch but could not be read; the next save keeps it aside first.
    bool databaseWasUnreadable() const { return m_databaseUnreadable; }
    // Where the unreadable database was kept by the last save; empty when nothing was kept.
    QString keptAsidePath() const { return m_keptAsidePath; }

private:
    // What a save has to tell once the database lock is given back.
    struct Notice
    {
        QString message;
        QString info;
        std::optional<QString> ok;
        int help = 0;
    };

    bool ensureProgramFolder();
    // Takes the lock, writes the list (writeDatabase) and, once the lock is given back, tells the
    // user what went wrong. With ask, the user is asked whether to wait longer for a busy lock.
    bool writeUnderLock(bool ask);
    // The database lock, waited for m_lockWait at a time. With ask, the user is asked whether to
    // wait again each time, and told when the lock cannot be had at all; without, nothing is said.
    enum class LockPurpose { Save, Read };
    std::optional<DatabaseLock> lockDatabase(bool ask, LockPurpose purpose = LockPurpose::Save);
    // Under the lock: makes the file when there is none, keeps an unreadable one aside, takes the
    // client's findings when somebody wrote the file since, and writes the list.
    bool writeDatabase(QList<Notice> *notices);
    void importPreviousVersion();
    void removePreviousSettings();
    void loadDatabase();
    void checkDestinations();
    std::optional<Notice> keepUnreadableDatabaseAside(const QString &database);
    int alert(const QString &message, const QString &info, const std::optional<QString> &ok,
              const std::optional<QString> &cancel, int help, const QString &key = {});
    FileOps &files() { return m_fileOps ? *m_fileOps : m_realFileOps; }

    Settings &m_settings;
    FolderList &m_folders;
    Bert &m_bert;
    QPointer<QObject> m_window;
    BundleLayout m_bundle;
    QString m_importer;
    std::chrono::milliseconds m_importBound;
    std::chrono::milliseconds m_importPoll;
    std::chrono::milliseconds m_lockWait = DefaultLockWait;
    std::function<void()> m_terminate;
    FileOps m_realFileOps;
    FileOps *m_fileOps = nullptr;
    bool m_abandoned = false;
    bool m_databaseUnreadable = false;
    QString m_keptAsidePath;
};
