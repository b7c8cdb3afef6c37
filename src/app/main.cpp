#include "AlertPanel.h"
#include "AppUpdates.h"
#include "Bert.h"
#include "BundleLayout.h"
#include "Candle.h"
#include "CheckNow.h"
#include "DesktopLauncher.h"
#include "DesktopWorkspace.h"
#include "Duck.h"
#include "FileDialogChooser.h"
#include "FileOps.h"
#include "FirstFrame.h"
#include "FolderEditor.h"
#include "FoldersPage.h"
#include "Kong.h"
#include "LazyIconStyle.h"
#include "LogFileDialog.h"
#include "MainWindow.h"
#include "MainWindowMenus.h"
#include "Map.h"
#include "MyTV.h"
#include "Paths.h"
#include "QuitSheetDialog.h"
#include "Reservoir.h"
#include "RestoreDialog.h"
#include "Settings.h"
#include "SettingsController.h"
#include "SignalHandler.h"
#include "SingleInstance.h"
#include "StandardDescriptors.h"
#include "Translations.h"
#include "ValueTransformerRegistry.h"

#include <QAction>
#include <QCommandLineParser>
#include <QIcon>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Names another crontab command than /usr/bin/crontab. Meant for tests, which give a stand-in
// that keeps the table in a file instead of touching the user's real crontab.
constexpr const char *CrontabVariable = "TIDEWICK_CRONTAB";

QString translated(const char *text)
{
    return QCoreApplication::translate("main", text);
}

void describeCommandLine(QCommandLineParser &parser)
{
    parser.setApplicationDescription(translated(QT_TRANSLATE_NOOP(
        "main", "Keeps your folders tidy: watched folders with rules, checked on a schedule.")));
    parser.addHelpOption();
    parser.addVersionOption();
}

// --help and --version are answered before the application object exists, so that they work
// without a display. Options meant for Qt itself (-platform, -style) are unknown here and left for
// the full parse once the application object has taken them out.
std::optional<int> answerInformationRequest(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    describeCommandLine(parser);
    parser.parse(arguments);
    if (parser.isSet(QStringLiteral("version"))) {
        std::fputs(qPrintable(QCoreApplication::applicationName() + u' ' +
                              QCoreApplication::applicationVersion() + u'\n'),
                   stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        // Without an application object the parser cannot know the program's name.
        QString help = parser.helpText();
        help.replace(QStringLiteral("<executable_name>"), arguments.constFirst());
        std::fputs(qPrintable(help), stdout);
        return 0;
    }
    return std::nullopt;
}

std::optional<QString> scheduleName(qint64 index)
{
    const ValueTransformer *chess = Map::valueTransformers().valueTransformerForName(VChessNibName);
    if (!chess)
        return std::nullopt;
    const QVariant name = chess->transformedValue(index);
    return name.isValid() ? std::optional<QString>(name.toString()) : std::nullopt;
}

// The application's icon, drawn from its SVG file. Reading it loads the SVG plugin, which
// would hold up the main window's first frame; it is set once that frame is shown, or before the
// first alert if one comes sooner, since the alert shows the icon.
class WindowIcon
{
public:
    explicit WindowIcon(QString path)
        : m_path(std::move(path))
    { }

    void apply()
    {
        if (std::exchange(m_applied, true))
            return;
        QApplication::setWindowIcon(QIcon(m_path));
    }

private:
    QString m_path;
    bool m_applied = false;
};

// The alert window, made when the first alert comes: most starts show none, and laying it out
// (it measures its texts) would hold up the main window's first frame.
class LazyAlertPanel : public AlertPresenter
{
public:
    explicit LazyAlertPanel(WindowIcon &icon)
        : m_icon(icon)
    { }

    AlertAnswer present(const AlertRequest &request) override
    {
        if (!m_panel) {
            m_icon.apply();
            m_panel = std::make_unique<AlertPanel>();
            m_panel->setHelpHandler([this](int helpNumber) { requestHelp(helpNumber); });
        }
        return m_panel->present(request);
    }

private:
    WindowIcon &m_icon;
    std::unique_ptr<AlertPanel> m_panel;
};

} // namespace

int main(int argc, char *argv[])
{
    if (!StandardDescriptors::ensureOpen())
        return 1;
    QCoreApplication::setApplicationName(QStringLiteral("Tidewick"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TIDEWICK_VERSION));
    if (const std::optional<int> answered = answerInformationRequest(argc, argv))
        return *answered;

    Map app(argc, argv);
    // Before the first widget: the desktop's style, with the menu bar's overflow arrow read when
    // it is first shown rather than as the menu bar is made.
    QApplication::setStyle(new LazyIconStyle);
    Translations::installForExecutable();
    QCommandLineParser parser;
    describeCommandLine(parser);
    parser.process(app); // refuses unknown options
    // Only the delegate ends the program, after the quit sequence: not the last window closing.
    app.setQuitOnLastWindowClosed(false);

    // Everything inside the bundle is found from here on through this one description.
    const BundleLayout bundle = BundleLayout::aroundExecutableIn(QCoreApplication::applicationDirPath());
    WindowIcon windowIcon(bundle.resources() + QStringLiteral("/tidewick.svg"));
    QGuiApplication::setDesktopFileName(QStringLiteral("se.fenlow.tidewick"));

    SingleInstance instance;
    if (!instance.claim())
        return 0; // the running instance shows its window instead

    Settings defaults(Settings::pathForDomain(Map::DefaultsDomain));
    SettingsController controller(defaults);
    Map::initializeClass(defaults, controller, bundle.resources());

    Reservoir warnings(defaults, WarningsName, WarningsKeys);
    LazyAlertPanel panel(windowIcon);
    Bert bert(defaults, warnings, &panel);
    Candle candle(defaults);
    candle.setBundlePath(bundle.path());
    if (qEnvironmentVariableIsSet(CrontabVariable))
        candle.setCrontabCommand(qEnvironmentVariable(CrontabVariable));
    QuitSheetDialog quitSheet;

    MainWindow window(defaults, app.folderList(), Map::valueTransformers());
    // The application-modal panel of the checks of what the user chose or typed.
    const auto alertPanel = [&window](const QString &title, const QString &message, const QString &button) {
        QMessageBox panel(QMessageBox::Warning, QStringLiteral("Tidewick"), title, QMessageBox::NoButton,
                          &window);
        panel.setWindowModality(Qt::ApplicationModal);
        panel.setInformativeText(message);
        panel.addButton(button, QMessageBox::AcceptRole);
        panel.exec();
    };
    DesktopLauncher launcher;
    LogFileDialog logChooser;
    Kong::Services services;
    services.settings = &defaults;
    services.folders = &app.folderList();
    services.bert = &bert;
    services.candle = &candle;
    services.quitSheet = &quitSheet;
    services.bundle = bundle;
    services.scheduleName = scheduleName;
    if (Result<BundleInfo> info = BundleInfo::read(bundle.infoPlist()))
        services.info = std::move(info).value();
    services.transformers = &Map::valueTransformers();
    services.launcher = &launcher;
    services.logChooser = &logChooser;
    services.alertPanel = alertPanel;
    Kong kong(services);

    // Kong decides, the window shows: its alerts belong to the window, and what it wants shown
    // reaches the window as signals.
    kong.setWindow(&window);
    QObject::connect(&kong, &Kong::warningsSummaryChanged, &window, &MainWindow::showWarningsSummary);
    QObject::connect(&kong, &Kong::tabRequested, window.tabView(), &QTabWidget::setCurrentIndex);
    QObject::connect(&kong, &Kong::popUpMenuRequested, &window, &MainWindow::popUpMenu);
    app.setList(window.foldersPage()->table());
    app.awakeFromNib();
    kong.awakeFromNib();

    // The folder and rule commands: choosers, the file manager and the permission panel are the
    // desktop's own.
    FileDialogChooser chooser;
    DesktopWorkspace workspace;
    Duck::Services editing;
    editing.bert = &bert;
    editing.chooser = &chooser;
    editing.workspace = &workspace;
    editing.alertPanel = alertPanel;
    FolderEditor editor(window, editing);

    window.setMenuValidator([&kong, &editor](CommandTag tag, QString *title) {
        return FolderEditor::handlesTag(tag) ? editor.validateMenuItem(tag, title)
                                             : kong.validateMenuItem(tag);
    });
    QObject::connect(&window, &MainWindow::menuCommand, &kong, &Kong::menu);
    QObject::connect(&window, &MainWindow::menuCommand, &editor, &FolderEditor::command);
    QObject::connect(&window, &MainWindow::buttonCommand, &kong, &Kong::btnx);
    QObject::connect(&window, &MainWindow::fieldEditingEnded, &kong, &Kong::controlTextDidEndEditing);
    QObject::connect(&window, &MainWindow::helpRequested, &kong, &Kong::help);
    // Queued: the quit asks its questions from the event loop, not from inside a close event.
    QObject::connect(&window, &MainWindow::quitRequested, &kong, &Kong::terminate, Qt::QueuedConnection);
    QObject::connect(&kong, &Kong::folderListStateChanged, &window, &MainWindow::validateMenus);
    QObject::connect(&kong, &Kong::terminated, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &MainWindow::activate);

    // The update check: quiet at launch when the settings ask for it, loud from the Help menu.
    AppUpdates updates(defaults, services.info, bundle, launcher, &window);
    updates.attach(kong, window.menus()->checkForUpdateAction());
    // --- Check Now and Restore Last Check: the client that shows its progress, started on the
    // saved list, and putting back what the last check removed. A check still running when the
    // program ends is stopped after the item at hand (checkNow goes before the window and Kong).
    CheckNow::Services checking;
    checking.folders = &app.folderList();
    checking.bert = &bert;
    checking.save = [&kong] { return kong.save(true); };
    checking.program = bundle.clientExecutable();
    checking.databasePath = Paths::databaseFile();
    checking.home = Paths::home();
    CheckNow checkNow(checking);
    checkNow.setWindow(&window);
    window.menus()->setValidatorFor({CommandTag::CheckNow, CommandTag::RestoreLastCheck},
                                    [&checkNow](CommandTag tag) { return checkNow.validateMenuItem(tag); });
    window.validateMenus();
    QObject::connect(&window, &MainWindow::menuCommand, &checkNow, &CheckNow::command);
    QObject::connect(&checkNow, &CheckNow::runningChanged, &window, &MainWindow::showCheckRunning);
    QObject::connect(&checkNow, &CheckNow::statusChanged, &window, &MainWindow::showCheckStatus);
    FileOps restoreOps;
    QObject::connect(&checkNow, &CheckNow::restoreRequested, &window, [&window, &restoreOps] {
        RestoreDialog dialog(Paths::databaseFile(), restoreOps, &window);
        dialog.exec();
    });
    // --- end of Check Now and Restore Last Check

    // The end of the desktop session and the termination signals end the program without
    // questions, with the same hand-over as a quit.
    SignalHandler signalHandler;
    QObject::connect(&signalHandler, &SignalHandler::terminationRequested, &kong, &Kong::endSession);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &kong, &Kong::endSession);

    // The launch in two steps: the folder list is read before the window's first frame, so that
    // the frame shows it; the crontab, the moved-application check and the update check wait until
    // the window is on screen. If no frame comes (no display shows it), they wait a second at most.
    FirstFrame firstFrame(&window);
    const QString startupReport = qEnvironmentVariable(FirstFrame::ReportVariable);
    const auto report = [&startupReport] {
        if (!FirstFrame::writeReport(startupReport))
            std::fprintf(stderr, "Tidewick: cannot write the start-up report to %s\n",
                         qPrintable(startupReport));
    };
    firstFrame.onShown([&] {
        if (!startupReport.isEmpty())
            report();
        windowIcon.apply();
        kong.applicationDidFinishLaunching();
        // Timing the start-up (bench/README.md): the program ends as at the end of a desktop
        // session, handing the schedule over again.
        if (!startupReport.isEmpty()) {
            report();
            kong.endSession();
        }
    });
    window.show();

    QTimer::singleShot(0, &kong, [&] {
        if (!defaults.loadError().isEmpty())
            bert.alertMessage(translated(QT_TRANSLATE_NOOP("main", "Tidewick could not read your settings.")),
                              defaults.loadError(), std::nullopt, std::nullopt, 0, &window, QString());
        kong.loadFolderList();
        firstFrame.arm(std::chrono::seconds(1));
    });

    const int result = app.exec();

    const Status saved = defaults.synchronize();
    if (!saved) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Tidewick"),
                        translated(QT_TRANSLATE_NOOP("main", "Your settings could not be saved.")),
                        QMessageBox::Ok);
        box.setInformativeText(saved.error());
        box.exec();
    }
    return result;
}
