#include "CommandLine.h"

#include <QDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace CommandLine {

namespace {

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

Result<ClientOptions> parse(const QStringList &arguments)
{
    // Help and version take no other argument: telling the user beats guessing which one wins.
    for (const QString &argument : arguments) {
        const bool help = argument == u"--help"_s || argument == u"-h"_s;
        if (!help && argument != u"--version"_s)
            continue;
        if (arguments.size() > 1)
            return Error{u"%1 cannot be combined with other arguments."_s.arg(argument)};
        ClientOptions options;
        options.action = help ? ClientOptions::Action::Help : ClientOptions::Action::Version;
        return options;
    }

    ClientOptions options;
    bool restore = false;
    bool waitGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // "--name VALUE" or "--name=VALUE"; nothing when the value is missing.
        const auto valueOf = [&](const QString &name) -> std::optional<QString> {
            QString value;
            if (argument == name) {
                if (i + 1 >= arguments.size())
                    return std::nullopt;
                value = arguments.at(++i);
            } else {
                value = argument.mid(name.size() + 1);
            }
            return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        };
        const auto named = [&](const QString &name) {
            return argument == name || argument.startsWith(name + u'=');
        };

        if (argument == u"--dry-run"_s) {
            options.dryRun = true;
        } else if (argument == u"--restore-last"_s) {
            restore = true;
        } else if (named(u"--database"_s)) {
            const std::optional<QString> file = valueOf(u"--database"_s);
            if (!file)
                return Error{u"--database needs the path of a database file."_s};
            if (!options.databasePath.isEmpty())
                return Error{u"--database can be given only once."_s};
            options.databasePath = QDir::cleanPath(QDir::current().absoluteFilePath(*file));
        } else if (named(u"--wait"_s)) {
            const std::optional<QString> value = valueOf(u"--wait"_s);
            bool ok = false;
            const int seconds = value ? value->toInt(&ok) : 0;
            if (!ok || seconds < 0)
                return Error{u"--wait needs a number of seconds (0 or more)."_s};
            if (waitGiven)
                return Error{u"--wait can be given only once."_s};
            waitGiven = true;
            options.waitSeconds = seconds;
        } else if (argument.startsWith(u'-')) {
            return Error{u"Unknown option \"%1\"; --help lists the options."_s.arg(argument)};
        } else {
            return Error{u"Unexpected argument \"%1\"; --help lists the options."_s.arg(argument)};
        }
    }
    if (restore && options.dryRun)
        return Error{u"--restore-last cannot be combined with --dry-run."_s};
    if (restore)
        options.action = ClientOptions::Action::RestoreLast;
    return options;
}

QString helpText(const QString &programName, bool showsProgress)
{
    const QString mode =
        showsProgress
            ? u"When a desktop session is reachable, a small window shows the progress, with a\n"
              u"Cancel button, and folders set to ask first are listed for you to confirm.\n"
              u"Without a session it works like Mirefall: nothing that needs confirmation is done.\n"_s
            : u"It shows no window: folders set to ask before acting are left alone, and the\n"
              u"log says so.\n"_s;
    return u"Usage: %1 [--dry-run] [--database FILE] [--wait SECONDS]\n"
           u"       %1 --restore-last [--database FILE]\n"
           u"\n"
           u"Checks Tidewick's watched folders and applies their rules. cron starts it without\n"
           u"arguments; the options are for running it by hand.\n"
           u"%2"
           u"\n"
           u"Options:\n"
           u"  --dry-run          Say what would happen to each item; change nothing (not even\n"
           u"                     the database).\n"
           u"  --database FILE    Use this folder database instead of\n"
           u"                     ~/Library/Application Support/Tidewick/Tidewick.data.\n"
           u"  --restore-last     Put the items of the last check back where they were, from the\n"
           u"                     journal beside the database. Nothing is overwritten.\n"
           u"  --wait SECONDS     While another check (or Tidewick, saving) uses the database,\n"
           u"                     wait this long for it before giving up (default: %3).\n"
           u"  -h, --help         Show this text.\n"
           u"  --version          Show the version.\n"
           u"\n"
           u"Every action and a summary per folder go to standard error, one timestamped line\n"
           u"each; the crontab line appends them to the log file. Nothing goes to standard output.\n"
           u"Two checks never work at the same time: a second one waits for the first, and gives\n"
           u"up after the wait (a dry run reads only, and does not wait).\n"
           u"\n"
           u"Exit codes:\n"
           u"  0  The check (or the restore) ran to its end.\n"
           u"  1  The check or the restore could not run: the database or its journal could not\n"
           u"     be read or written. The log says why; nothing was changed.\n"
           u"  2  The command line was wrong.\n"
           u"  3  The check was stopped (Cancel, or a signal such as Ctrl-C) after the item at\n"
           u"     hand; what was done until then is recorded.\n"
           u"  4  Another check kept the database longer than the wait; nothing was done.\n"_s.arg(
               programName, mode, QString::number(ClientOptions::DefaultWaitSeconds));
}

QString versionText(const QString &programName)
{
    return u"%1 %2\n"_s.arg(programName, QStringLiteral(TIDEWICK_VERSION));
}

std::optional<int> respond(const Result<ClientOptions> &parsed, const QString &programName,
                           bool showsProgress)
{
    if (!parsed) {
        print(stderr, u"%1: %2\n"_s.arg(programName, parsed.error()));
        return UsageError;
    }
    switch (parsed->action) {
    case ClientOptions::Action::Help: print(stdout, helpText(programName, showsProgress)); return Finished;
    case ClientOptions::Action::Version: print(stdout, versionText(programName)); return Finished;
    case ClientOptions::Action::Check:
    case ClientOptions::Action::RestoreLast: break;
    }
    return std::nullopt;
}

} // namespace CommandLine
