#include "Kong.h"
#include "Map.h"
#include "Settings.h"
#include "SettingsController.h"

#include <QCommandLineParser>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("main", text);
}

void describeCommandLine(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        translated("Keeps your folders tidy: watched folders with rules, checked on a schedule."));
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

// A bare main window until the real one arrives with the user interface.
void buildMainWindow(QMainWindow &window)
{
    window.setWindowTitle(QStringLiteral("Tidewick"));
    auto *placeholder = new QLabel(translated("Your watched folders will be listed here."));
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setWordWrap(true);
    placeholder->setMargin(24);
    window.setCentralWidget(placeholder);

    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("Tidewick"));
    QAction *quit = menu->addAction(translated("Quit"));
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);
    QObject::connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    window.resize(640, 420);
}

void tellSettingsProblem(QWidget *parent, const QString &message, const QString &details)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tidewick"), message, QMessageBox::Ok, parent);
    box.setInformativeText(details);
    box.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("Tidewick"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TIDEWICK_VERSION));
    if (const std::optional<int> answered = answerInformationRequest(argc, argv))
        return *answered;

    Map app(argc, argv);
    QCommandLineParser parser;
    describeCommandLine(parser);
    parser.process(app); // refuses unknown options

    Settings defaults(Settings::pathForDomain(Map::DefaultsDomain));
    SettingsController controller(defaults);
    Map::initializeClass(defaults, controller);

    QMainWindow window;
    buildMainWindow(window);
    Kong kong;
    Kong::Outlets outlets;
    outlets.main = &window;
    kong.setOutlets(outlets);
    app.awakeFromNib();
    kong.awakeFromNib();
    window.show();

    QTimer::singleShot(0, &kong, [&] {
        if (!defaults.loadError().isEmpty())
            tellSettingsProblem(&window, translated("Tidewick could not read your settings."),
                                defaults.loadError());
        kong.applicationDidFinishLaunching();
    });

    const int result = app.exec();

    const Status saved = defaults.synchronize();
    if (!saved)
        tellSettingsProblem(nullptr, translated("Your settings could not be saved."), saved.error());
    return result;
}
