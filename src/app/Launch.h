#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>

class Bert;
class FolderList;
class Settings;

// Loading and saving the folder database at launch and on request, with every question and
// warning that goes with it: making the program folder, the one-time import of the previous
// version's folder settings, the removal of that version's file, reading the database (writing it
// back at once when a folder was found at a new place), the check of the "Moved To" destinations,
// and the check that the application was not moved since the last quit.
//
// It decides and asks through Bert; it shows nothing itself, so tests drive it with scripted
// answers.
class Launch
{
    Q_DECLARE_TR_FUNCTIONS(Launch)

public:
    // Help numbers of the alerts this class adds to the described ones.
    static constexpr int KeptEditsHelp = 511;
    static constexpr int UnreadableDatabaseHelp = 512;

    Launch(Settings &settings, FolderList &folders, Bert &bert);

    // The window every alert attaches to.
    void setWindow(QWidget *window) { m_window = window; }
    // The running application bundle ("Tidewick.app"): compared with "Home", and where the
    // importer lies unless setImporterProgram() names another.
    void setBundlePath(const QString &path) { m_bundlePath = path; }
    QString bundlePath() const { return m_bundlePath; }
    void setImporterProgram(const QString &program) { m_importer = program; }
    QString importerProgram() const;
    // How long the import may take, and how often its files are looked for.
    void setImportWait(std::chrono::milliseconds bound, std::chrono::milliseconds pollInterval);
    // Asks the application to quit (through the whole quit sequence) when the program folder
    // cannot be made. The program may keep running if the user cancels.
    void setTerminate(std::function<void()> terminate) { m_terminate = std::move(terminate); }

    // Stops what is left of the launch: the program ends while an alert of it was waiting.
    void abandon() { m_abandoned = true; }
    bool isAbandoned() const { return m_abandoned; }

    // Loads the database with its questions (readDB).
    void readDB();
    // save: with write false makes sure the program folder exists; with write true the folder
    // list is archived into the database too. Answers whether the database was written.
    bool save(bool write);
    // Warns when the application lies elsewhere than at the last quit ("Home").
    void checkMovedApplication();
    // Offers the edits kept when the last session ended without a chance to ask.
    void offerKeptEdits();

    // The database existed at launch but could not be read; the next save keeps it aside first.
    bool databaseWasUnreadable() const { return m_databaseUnreadable; }
    // Where the unreadable database was kept by the last save; empty when nothing was kept.
    QString keptAsidePath() const { return m_keptAsidePath; }

private:
    bool ensureProgramFolder();
    void importPreviousVersion();
    void removePreviousSettings();
    void loadDatabase();
    void checkDestinations();
    bool keepUnreadableDatabaseAside(const QString &database);
    int alert(const QString &message, const QString &info, const std::optional<QString> &ok,
              const std::optional<QString> &cancel, int help, const QString &key = {});

    Settings &m_settings;
    FolderList &m_folders;
    Bert &m_bert;
    QPointer<QWidget> m_window;
    QString m_bundlePath;
    QString m_importer;
    std::chrono::milliseconds m_importBound;
    std::chrono::milliseconds m_importPoll;
    std::function<void()> m_terminate;
    bool m_abandoned = false;
    bool m_databaseUnreadable = false;
    QString m_keptAsidePath;
};
