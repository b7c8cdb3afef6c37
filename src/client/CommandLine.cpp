/*
 * Turns a checking program's arguments into ClientOptions and writes the help, version and error
 * texts for them. parse hands the arguments to a QCommandLineParser described by options(), then
 * applies the rules the parser does not know: help and version stand alone, each value option is
 * given at most once, the wait is not negative, and restore-last excludes dry-run. When the parser
 * itself refuses, refusal rereads the raw arguments to name the option as the user typed it.
 * helpText builds its option list from the same options(), and respond turns a parse result into
 * printed text and an exit code, or lets the run go on.
 */
#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace CommandLine {

namespace {

const QString DryRun = u"dry-run"_s;
const QString Database = u"database"_s;
const QString RestoreLast = u"restore-last"_s;
const QString Wait = u"wait"_s;
const QString Help = u"help"_s;
const QString Version = u"version"_s;

// Where the descriptions start in the help text's list of options.
constexpr qsizetype DescriptionColumn = 21;

QString tr(const char *text)
{
    return QCoreApplication::translate("CommandLine", text);
}

// The options, in the order the help text lists them. A line break in a description continues it
// in the description column.
QList<QCommandLineOption> options()
{
    // Built anew on each call; describeCommandLine and helpText both read it, so a new option
    // appears in the parser and in the help together.
    return {
        {{DryRun}, tr("Say what would happen to each item; change nothing (not even\nthe database).")},
        {{Database},
         tr("Use this folder database instead of\n~/Library/Application Support/Tidewick/Tidewick.data."),
         tr("FILE")},
        {{RestoreLast},
         tr("Put the items of the last check back where they were, from the\njournal beside the database. "
            "Nothing is overwritten.")},
        {{Wait},
         tr("While another check (or Tidewick, saving) uses the database,\nwait this long for it before "
            "giving up (default: %1).")
             .arg(ClientOptions::DefaultWaitSeconds),
         tr("SECONDS")},
        {{u"h"_s, Help}, tr("Show this text.")},
        {{Version}, tr("Show the version.")},
    };
}

void describeCommandLine(QCommandLineParser &parser)
{
    // "-name" reads as "--name", so that "-n" is refused as the unknown option "n" it looks like.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options());
}

// The option's name in an argument: "database" in "--database=a.data", "n" in "-n".
QString nameIn(const QString &argument)
{
    // Strips at most two leading dashes: "-n" gives "n", "--wait=5" gives "wait", and "---x" keeps
    // one dash as "-x".
    qsizetype dashes = 0;
    while (dashes < argument.size() && dashes < 2 && argument.at(dashes) == u'-')
        ++dashes;
    return argument.mid(dashes).section(u'=', 0, 0);
}

// The arguments the parser reads as options: those before a "--", which ends them.
QStringList optionArguments(const QStringList &arguments)
{
    const qsizetype end = arguments.indexOf(u"--"_s);
    QStringList found;
    // Everything after the first "--" is left out, even arguments that start with a dash.
    for (const QString &argument : end < 0 ? arguments : arguments.first(end)) {
        // A lone "-" is not counted; an option's value given as the next argument is counted when
        // it starts with a dash, as the "-5" in "--wait -5".
        if (argument.size() > 1 && argument.startsWith(u'-'))
            found.append(argument);
    }
    return found;
}

// The option as the user typed it ("-h" or "--help"), for messages.
QString typed(const QStringList &arguments, const QStringList &names)
{
    // Takes the first typed argument that names the option, without any "=value"; when none is
    // found it falls back to the long form, "--help" for the names {h, help}.
    for (const QString &argument : optionArguments(arguments)) {
        if (names.contains(nameIn(argument)))
            return argument.section(u'=', 0, 0);
    }
    return u"--"_s + names.constLast();
}

QString missingValue(const QString &name)
{
    // Only the two value options are passed here; any name but Database gets the --wait sentence.
    return name == Database ? tr("--database needs the path of a database file.")
                            : tr("--wait needs a number of seconds (0 or more).");
}

// Says what the parser refused, naming the argument as it was typed.
QString refusal(const QCommandLineParser &parser, const QStringList &arguments)
{
    // The first unknown name is matched back to its argument, so "-n" is quoted with its dash
    // rather than as the parser's bare "n".
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        for (const QString &argument : optionArguments(arguments)) {
            if (nameIn(argument) == unknown.constFirst())
                return tr("Unknown option \"%1\"; --help lists the options.").arg(argument);
        }
    }
    const QStringList given = optionArguments(arguments);
    // An option that takes a value takes the next argument, whatever it is; only the last one
    // can miss its value.
    if (!given.isEmpty() && given.constLast() == arguments.constLast() && !given.constLast().contains(u'=')) {
        const QString name = nameIn(given.constLast());
        if (name == Database || name == Wait)
            return missingValue(name);
    }
    // Reached when neither case above fits: an option written with "=", such as "--dry-run=1", is
    // named without its value; anything else keeps the parser's own sentence.
    for (const QString &argument : given) {
        if (argument.contains(u'='))
            return tr("%1 takes no value; --help lists the options.").arg(argument.section(u'=', 0, 0));
    }
    return parser.errorText();
}

void print(std::FILE *stream, const QString &text)
{
    // Written as UTF-8 bytes and flushed at once, so the text is out even when the stream is
    // buffered.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

Result<ClientOptions> parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    describeCommandLine(parser);
    if (!parser.parse(QStringList{QString()} + arguments)) // the parser expects the program first
        return Error{refusal(parser, arguments)};

    ClientOptions options;
    // Help and version take no other argument: telling the user beats guessing which one wins.
    for (const QString &name : {Help, Version}) {
        if (!parser.isSet(name))
            continue;
        // Any second argument is refused, even a harmless one: "--help --dry-run" fails, naming
        // --help as it was typed.
        if (arguments.size() > 1) {
            const QStringList names = name == Help ? QStringList{u"h"_s, Help} : QStringList{Version};
            return Error{tr("%1 cannot be combined with other arguments.").arg(typed(arguments, names))};
        }
        options.action = name == Help ? ClientOptions::Action::Help : ClientOptions::Action::Version;
        return options;
    }
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty())
        return Error{tr("Unexpected argument \"%1\"; --help lists the options.").arg(extra.constFirst())};

    const QStringList databases = parser.values(Database);
    // values() holds one entry per occurrence, so a repeated --database is refused here instead of
    // letting one of them win.
    if (databases.size() > 1)
        return Error{tr("--database can be given only once.")};
    if (!databases.isEmpty()) {
        // "--database=" gets through the parser with an empty value, which is refused like a
        // missing one.
        if (databases.constFirst().isEmpty())
            return Error{missingValue(Database)};
        // A relative path is resolved against the current folder and cleaned: "../a.data" given in
        // /tmp/w becomes /tmp/a.data.
        options.databasePath = QDir::cleanPath(QDir::current().absoluteFilePath(databases.constFirst()));
    }

    const QStringList waits = parser.values(Wait);
    if (waits.size() > 1)
        return Error{tr("--wait can be given only once.")};
    if (!waits.isEmpty()) {
        bool ok = false;
        // toInt fails on text such as "5s" or "1.5"; a negative number converts but is refused
        // with the same sentence.
        options.waitSeconds = waits.constFirst().toInt(&ok);
        if (!ok || options.waitSeconds < 0)
            return Error{missingValue(Wait)};
    }

    options.dryRun = parser.isSet(DryRun);
    if (parser.isSet(RestoreLast)) {
        if (options.dryRun)
            return Error{tr("--restore-last cannot be combined with --dry-run.")};
        options.action = ClientOptions::Action::RestoreLast;
    }
    return options;
}

QString helpText(const QString &programName, bool showsProgress)
{
    const QString mode =
        showsProgress
            ? tr("When a desktop session is reachable, a small window shows the progress, with a\n"
                 "Cancel button, and folders set to ask first are listed for you to confirm.\n"
                 "Without a session it works like Mirefall: nothing that needs confirmation is done.\n")
            : tr("It shows no window: folders set to ask before acting are left alone, and the\n"
                 "log says so.\n");
    QString optionList;
    for (const QCommandLineOption &option : options()) {
        QStringList names;
        // A single-letter name gets one dash and any longer name two, giving "-h, --help"; the
        // value name follows after a space.
        for (const QString &name : option.names())
            names.append((name.size() == 1 ? u"-"_s : u"--"_s) + name);
        QString left = names.join(u", "_s);
        if (!option.valueName().isEmpty())
            left += u' ' + option.valueName();
        QString description = option.description();
        // Continuation lines start with DescriptionColumn spaces, so they line up under the first
        // line's description.
        description.replace(u'\n', u'\n' + QString(DescriptionColumn, u' '));
        // Two spaces, the names padded to 18, then one space put each description at column 21;
        // leftJustified does not cut a longer left side, which would push that description further
        // right.
        optionList += u"  "_s + left.leftJustified(DescriptionColumn - 3) + u' ' + description + u'\n';
    }
    return tr("Usage: %1 [--dry-run] [--database FILE] [--wait SECONDS]\n"
              "       %1 --restore-last [--database FILE]\n"
              "\n"
              "Checks Tidewick's watched folders and applies their rules. cron starts it without\n"
              "arguments; the options are for running it by hand.\n"
              "%2"
              "\n"
              "Options:\n"
              "%3"
              "\n"
              "Every action and a summary per folder go to standard error, one timestamped line\n"
              "each; the crontab line appends them to the log file. Nothing goes to standard output.\n"
              "Two checks never work at the same time: a second one waits for the first, and gives\n"
              "up after the wait (a dry run reads only, and does not wait).\n"
              "\n"
              "Exit codes:\n"
              "  0  The check (or the restore) ran to its end.\n"
              "  1  The check or the restore could not run: the database or its journal could not\n"
              "     be read or written. The log says why; nothing was changed.\n"
              "  2  The command line was wrong.\n"
              "  3  The check was stopped (Cancel, or a signal such as Ctrl-C) after the item at\n"
              "     hand; what was done until then is recorded.\n"
              "  4  Another check kept the database longer than the wait; nothing was done.\n"
              "  5  Items were removed, but what the check found could not be stored in the\n"
              "     database (a full disk, say). The log says why; --restore-last can still put\n"
              "     the items back.\n")
        .arg(programName, mode, optionList);
}

QString versionText(const QString &programName)
{
    return u"%1 %2\n"_s.arg(programName, QStringLiteral(TIDEWICK_VERSION));
}

std::optional<int> respond(const Result<ClientOptions> &parsed, const QString &programName,
                           bool showsProgress)
{
    // A parse error goes to standard error after the program's name and a colon, and ends the run
    // with UsageError (2).
    if (!parsed) {
        print(stderr, u"%1: %2\n"_s.arg(programName, parsed.error()));
        return UsageError;
    }
    // Check and RestoreLast are listed rather than left to a default, so the compiler can warn
    // when an action is added without a case here.
    switch (parsed->action) {
    case ClientOptions::Action::Help: print(stdout, helpText(programName, showsProgress)); return Finished;
    case ClientOptions::Action::Version: print(stdout, versionText(programName)); return Finished;
    case ClientOptions::Action::Check:
    case ClientOptions::Action::RestoreLast: break;
    }
    return std::nullopt;
}

} // namespace CommandLine
