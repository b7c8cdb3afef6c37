// Mirefall: the checking program cron runs when the progress is not to be shown. It opens no
// window and needs no display (QtCore only): folders set to ask before acting are left alone, and
// the log says so.

#include "ClientRun.h"
#include "CommandLine.h"
#include "HeapPages.h"
#include "LogWriter.h"
#include "StandardDescriptors.h"
#include "StopSignal.h"
#include "Translations.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    if (!StandardDescriptors::ensureOpen())
        return 1;
    QCoreApplication app(argc, argv);
    Translations::installForExecutable();
    const QString name = u"Mirefall"_s;
    const Result<ClientOptions> options = CommandLine::parse(QCoreApplication::arguments().mid(1));
    if (const std::optional<int> exitCode = CommandLine::respond(options, name, false))
        return *exitCode;

    StopSignal::install();
    HeapPages::reserve(std::size_t(32) << 20);
    LogWriter log;
    log.takeQtMessages();
    ClientRun::Hooks hooks;
    hooks.cancelRequested = StopSignal::requested;
    return ClientRun(*options, name, log).exec(hooks);
}
