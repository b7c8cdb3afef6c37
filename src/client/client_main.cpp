// Tidewick Client: the checking program cron starts (through the bundle's launcher) when the
// progress is to be shown. With a desktop session it shows a small progress window and asks before
// acting on folders set to ask first; without one it works as Mirefall does.

#include "ClientRun.h"
#include "CommandLine.h"
#include "ConfirmPrompt.h"
#include "DesktopSession.h"
#include "LogWriter.h"
#include "StandardDescriptors.h"
#include "StopSignal.h"
#include "Translations.h"
#include "WindowedCheck.h"

#include <QApplication>

namespace {

// Texts a person reads, in the log or on screen.
struct ClientRunText
{
    Q_DECLARE_TR_FUNCTIONS(ClientRun)
};

} // namespace

using namespace Qt::StringLiterals;

namespace {

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) { }

int runWithoutWindow(const ClientRun &run)
{
    ClientRun::Hooks hooks;
    hooks.cancelRequested = StopSignal::requested;
    return run.exec(hooks);
}

} // namespace

int main(int argc, char *argv[])
{
    if (!StandardDescriptors::ensureOpen())
        return 1;
    const QString name = u"Tidewick Client"_s;
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Help and version need no display.
    const Result<ClientOptions> options = CommandLine::parse(arguments);
    if (const std::optional<int> exitCode = CommandLine::respond(options, name, true))
        return *exitCode;

    StopSignal::install();
    LogWriter log;
    const ClientRun run(*options, name, log);
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString platforms = DesktopSession::platformsToTry(environment);
    if (platforms.isEmpty()) {
        log.takeQtMessages();
        QCoreApplication app(argc, argv);
        Translations::installForExecutable();
        log.write(ClientRunText::tr("%1: no desktop session; checking without showing progress.").arg(name));
        return runWithoutWindow(run);
    }

    // Qt ends the program when no platform in the list starts; the fallback at the end always does.
    // What Qt says while it tries (the display that could not be reached, no runtime folder under
    // cron) would only clutter the log: the line below says it in one sentence.
    qputenv("QT_QPA_PLATFORM", platforms.toLocal8Bit());
    qInstallMessageHandler(dropMessage);
    QApplication app(argc, argv);
    Translations::installForExecutable();
    log.takeQtMessages();
    if (QGuiApplication::platformName() == DesktopSession::FallbackPlatform) {
        log.write(ClientRunText::tr(
                      "%1: the desktop session (%2) could not be reached; checking without showing progress.")
                      .arg(name, DesktopSession::describe(environment)));
        return runWithoutWindow(run);
    }
    return WindowedCheck(run, name).exec();
}
