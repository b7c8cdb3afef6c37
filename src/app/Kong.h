#pragma once

#include "BundleInfo.h"
#include "BundleLayout.h"
#include "CommandTag.h"
#include "HelpBook.h"
#include "Quit.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class Bert;
class Candle;
class FolderList;
class Launch;
class Launcher;
class LogFileChooser;
class QuitSheet;
class Settings;
class ValueTransformerRegistry;
class Wolf;

// The application's delegate: it runs the launch sequence, saves on request, decides about
// quitting and hands the schedule over as the program ends, and answers the main window's
// commands that belong to no list. The deciding is done by Launch and Quit; Kong puts them in
// order and keeps track of how far the program has come. It holds no widgets: the window's
// commands arrive as slots, and what the window should show leaves as signals, which main.cpp
// connects to the window.
class Kong : public QObject
{
    Q_OBJECT

public:
    // What Kong works with; everything must outlive it. Tests pass their own alerts, quit sheet,
    // crontab command and notifier.
    struct Services
    {
        Settings *settings = nullptr;
        FolderList *folders = nullptr;
        Bert *bert = nullptr;
        Candle *candle = nullptr;
        QuitSheet *quitSheet = nullptr;
        // The running application bundle ("Tidewick.app").
        BundleLayout bundle;
        // The "Chess" transformer: a schedule index's name.
        Quit::ScheduleName scheduleName;
        // Posts a desktop notification by message number. When empty, the launch makes the
        // notification bridge from the bundle's resources.
        std::function<void(int)> notifier;
        // Opens a page of the help book; Tidewick's help window when empty.
        HelpBook::Opener helpOpener;
        // What Info.plist says: the name and version, the home page and the support address.
        BundleInfo info;
        // The named transformers (the standard schedule's cron fields, "Cronos").
        const ValueTransformerRegistry *transformers = nullptr;
        // Opens the log file with the text application and addresses in the browser.
        Launcher *launcher = nullptr;
        // The log file's chooser.
        LogFileChooser *logChooser = nullptr;
        // An application-modal panel with a title, a message and one button.
        std::function<void(const QString &title, const QString &message, const QString &button)> alertPanel;
    };

    // How far the program has come. Until the crontab lines are taken out at launch, the files
    // are as the last quit left them, and an end at that point leaves them so.
    enum class Stage { Starting, Loading, Running, Ending };

    // The sheet context of the log-file chooser: the tag of the command that starts it.
    static constexpr int LogFileChooserContext = int(CommandTag::ChooseLogFile);

    explicit Kong(const Services &services, QObject *parent = nullptr);

    // The tag of the own cron specification's field.
    static constexpr int CustomCronFieldTag = 300;
    ~Kong() override;

    // The name shown for an application of "LogApp": the default text editor's stand-in gets words.
    static QString applicationDisplayName(const QString &application);

    // The main window, which every alert of start-up, launch and quit and the quit sheet belong
    // to; none makes them free-standing. Kong only hands it on to them.
    void setWindow(QObject *window);

    Launch &launch() { return *m_launch; }
    Quit &quit() { return *m_quit; }
    Stage stage() const { return m_stage; }
    const HelpBook &helpBook() const { return m_helpBook; }

    // Called once the main window is built: follows the changes of the warnings.
    void awakeFromNib();

    // Whether a menu item with the tag is enabled now.
    bool validateMenuItem(CommandTag tag) const;

    // Approves the log file the user chose: a file that exists must be writable, a new one must
    // be possible to create in its folder (tried with a file that is removed again at once). A
    // refusal is explained in a panel.
    bool panelIsValidFilename(const QString &path);
    // The address the support e-mail item opens: "mailto:" with the name and version as subject.
    QString supportMailAddress() const;

public slots:
    // The first part of the launch sequence, which the first frame of the window shows: reads
    // the database (with its questions) and offers the edits kept from the last session.
    void loadFolderList();
    // The launch sequence; called once the event loop runs. Runs loadFolderList() when it has not
    // run yet, then what can wait until the window is on screen: takes the schedule out of the
    // crontab, warns when the application was moved, and asks for the quiet update check.
    void applicationDidFinishLaunching();
    // save: -- write false only makes sure the program folder exists. Answers whether the
    // database was written.
    bool save(bool write = true);
    // The user's quit (menu, window close): asks what has to be asked, then ends. Answers
    // whether the program ends.
    bool terminate();
    // The end of the desktop session or a termination signal: ends without questions.
    void endSession();
    // The end handler of the sheets Kong starts; answers whether a quit goes on. chosenPath is the
    // log-file chooser's choice.
    bool end(int code, int context, const QString &chosenPath = QString());
    // Brings the warnings check box and its text up to date ("WarningsChanged").
    void notify();
    // The commands of buttons and menu items by tag; unknown tags do nothing. checked is the
    // state of the check box that sent the command (the warnings check box).
    void btnx(CommandTag tag, bool checked = false);
    void menu(CommandTag tag);
    // The checks when the user has finished typing into a settings field, by the field's tag:
    // the own cron specification (300) must have five words. They only inform; the setting keeps
    // what was typed (the quit refuses to hand over a specification cron cannot take).
    void controlTextDidEndEditing(int tag);
    // Opens a help book page: an anchor, or a help number.
    void help(const QString &anchor);
    void helpNumber(int number);
    // Does nothing: the action of controls that need one but have nothing to do.
    void nopx() { }

signals:
    // "WarningsChanged", posted by the launch sequence and the warnings check box.
    void warningsChanged();
    // "AutoMobile" is on: the launch asks for a quiet update check.
    void quietUpdateCheckRequested();
    // The end has been handed over; the event loop may stop now.
    void terminated();
    // The folder list was loaded or saved: menu items that depend on it should be checked.
    void folderListStateChanged();
    // What the warnings check box ("warn") and the line beside it ("wart") should show: the box
    // is on while no warning is switched off.
    void warningsSummaryChanged(bool noneSuppressed, const QString &text);
    // The main window should show its tab with this index (0 for the first).
    void tabRequested(int index);
    // The main window should open the pop-up menu of the button with the tag (the folder commands
    // or the rule commands) in the button's place.
    void popUpMenuRequested(CommandTag tag);

private:
    void takeScheduleOutOfCron();
    void finish();
    void copyStandardSchedule();
    void openLogFile();
    void chooseLogFile();
    void revertToSaved();

    // The words of an own cron specification as the settings check counts them: pieces between
    // single spaces, empty ones included (an empty text is one word).
    static int cronWordCount(const QString &specification);

    Services m_services;
    QPointer<QObject> m_window;
    std::unique_ptr<Launch> m_launch;
    std::unique_ptr<Quit> m_quit;
    std::unique_ptr<Wolf> m_wolf;
    HelpBook m_helpBook;
    Stage m_stage = Stage::Starting;
    bool m_asking = false;
    bool m_finishingLaunch = false;
};
