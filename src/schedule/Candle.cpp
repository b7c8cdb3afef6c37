#include "Candle.h"

#include "Paths.h"

#include "VCronos.h"

#include <BundleLayout.h>
#include <QCoreApplication>
#include <Settings.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Texts a person reads, in the log or on screen.
struct CandleText
{
    Q_DECLARE_TR_FUNCTIONS(Candle)
};

} // namespace

using namespace Qt::StringLiterals;

const QString Candle::DefaultCrontabCommand = u"/usr/bin/crontab"_s;
const QString Candle::MarkerLine =
    u"## Attention! The following line is automatically updated by Tidewick:"_s;

namespace {

const QString GrowlMsgKey = u"GrowlMsg"_s;
const QString EscapedClientName = u"Tidewick\\ Client.app"_s;
const QString HiddenClientName = u"Mirefall"_s;

// Characters that neither the shell nor cron give a meaning of their own. Everything else in
// the ASCII range gets a backslash; "%" needs it for cron, which otherwise turns it into a line
// break, and drops the backslash again before the shell sees the command.
bool isPlain(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x80)
        return true;
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
        return true;
    return u == u'_' || u == u'.' || u == u'/' || u == u'-' || u == u'+' || u == u',' || u == u':' ||
           u == u'@';
}

// A crontab line ends at a newline, and the shell cannot take a line break out of a backslash;
// a NUL would cut the line short.
bool breaksLine(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0));
}

} // namespace

Candle::Candle(const Settings &settings)
    : m_settings(settings)
    , m_crontab(DefaultCrontabCommand)
{ }

std::optional<QString> Candle::exe(const QString &program, const QStringList &arguments,
                                   std::chrono::milliseconds timeout)
{
    Task::Options options;
    options.timeout = timeout;
    const Task::Outcome outcome = Task::run(program, arguments, options);
    if (outcome.output.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(outcome.output);
}

Task::Outcome Candle::runCrontab(const QStringList &arguments, const QByteArray &input) const
{
    Task::Options options;
    options.input = input;
    options.keepErrorOutput = true;
    options.timeout = m_timeout;
    return Task::run(m_crontab, arguments, options);
}

Result<QStringList> Candle::read() const
{
    const Task::Outcome outcome = runCrontab({u"-l"_s}, {});
    // A command that ran to its end and wrote nothing means there is no table (Debian's crontab
    // says so on standard error and exits with 1). One that could not run, or was stopped, tells
    // nothing about the table.
    if (!outcome.started || !outcome.exitedNormally)
        return Error{CandleText::tr("The crontab could not be read. ") + outcome.failureReason(m_crontab)};
    if (outcome.output.isEmpty())
        return QStringList{};
    QString text = QString::fromUtf8(outcome.output);
    if (text.endsWith(u'\n'))
        text = text.trimmed();
    return text.split(u'\n');
}

Status Candle::save(const QStringList &lines) const
{
    if (lines.isEmpty()) {
        // Debian's crontab -r does not ask; the answer on standard input does no harm where
        // another crontab does.
        const Task::Outcome outcome = runCrontab({u"-r"_s}, "y\n");
        if (outcome.succeeded())
            return {};
        // It also fails when there was no table to remove, which is what was asked for.
        const Result<QStringList> left = read();
        if (left.ok() && left->isEmpty())
            return {};
        return Error{CandleText::tr("The crontab could not be removed. ") + outcome.failureReason(m_crontab)};
    }

    QString text = lines.join(u'\n');
    if (!text.endsWith(u'\n'))
        text += u'\n';
    // "-" reads the table from standard input: no temporary file that another user could have
    // planted a link at.
    const Task::Outcome outcome = runCrontab({u"-"_s}, text.toUtf8());
    if (!outcome.succeeded())
        return Error{CandleText::tr("The crontab could not be written. ") + outcome.failureReason(m_crontab)};
    return {};
}

QString Candle::shellPath(const QString &path)
{
    QString escaped;
    escaped.reserve(path.size() + path.size() / 4);
    for (const QChar c : path) {
        // cron drops a backslash before another one, so "\\" would reach the shell as one that
        // escapes what follows. Quoted, the backslash stands before a quote, which neither cron
        // nor the shell reads with it.
        if (c == u'\\') {
            escaped += u"'\\'"_s;
            continue;
        }
        if (!isPlain(c))
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QString Candle::shellLogPath(const QString &path)
{
    if (path.startsWith(u"~/"_s))
        return u"~/"_s + shellPath(path.mid(2));
    return shellPath(path);
}

Result<QString> Candle::startCommand(bool hidden, const std::optional<QString> &logPath) const
{
    const QString bundle = QDir::cleanPath(QFileInfo(m_bundlePath).absoluteFilePath());
    if (breaksLine(bundle))
        return Error{
            CandleText::tr("The application's folder \"%1\" holds a line break, which a crontab line cannot "
                           "hold. Move the application to a folder without one.")
                .arg(bundle)};
    const BundleLayout layout(bundle);
    if (hidden)
        return shellPath(layout.hiddenClient());

    // The launcher finds the user's desktop session and starts the client bundle's executable.
    QString command = shellPath(layout.launcher()) + u' ' + shellPath(layout.clientBundle());
    if (logPath && !logPath->isEmpty()) {
        if (breaksLine(*logPath))
            return Error{
                CandleText::tr("The log file's name holds a line break, which a crontab line cannot hold. "
                               "Choose another log file.")};
        command += u" >/dev/null 2>>"_s + shellLogPath(*logPath);
    } else {
        command += u" >/dev/null 2>&1"_s;
    }
    return command;
}

bool Candle::isCronSchedule(const QString &schedule)
{
    static const QRegularExpression blanks(u"[ \t]+"_s);
    static const QStringList names{u"@reboot"_s, u"@yearly"_s, u"@annually"_s, u"@monthly"_s,
                                   u"@weekly"_s, u"@daily"_s,  u"@midnight"_s, u"@hourly"_s};
    if (breaksLine(schedule))
        return false;
    const QStringList fields = schedule.split(blanks, Qt::SkipEmptyParts);
    return fields.size() == 5 || (fields.size() == 1 && names.contains(fields.constFirst()));
}

Status Candle::custom(const QString &schedule, bool hidden, const std::optional<QString> &logPath)
{
    m_warning.clear();
    if (breaksLine(schedule))
        return Error{
            CandleText::tr("The custom schedule holds a line break, so nothing was written into the crontab. "
                           "A schedule is one line of five fields.")};
    if (!isCronSchedule(schedule))
        return Error{
            CandleText::tr(
                "The custom schedule \"%1\" is not five fields (minute, hour, day of the month, month, "
                "day of the week), so nothing was written into the crontab.")
                .arg(schedule.trimmed())};
    std::optional<QString> log = logPath;
    if (!hidden && log && !log->isEmpty() && !breaksLine(*log)) {
        // The shell refuses the whole line when it cannot open the log: better checks without a
        // log than no checks.
        const QString file = Paths::standardized(*log);
        const QString folder = QFileInfo(file).absolutePath();
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
            m_warning =
                CandleText::tr(
                    "The log file's folder \"%1\" does not exist and could not be made, so the checks "
                    "will run without a log.")
                    .arg(folder);
            log.reset();
        } else if (QFileInfo::exists(file) ? !QFileInfo(file).isWritable()
                                           : !QFileInfo(folder).isWritable()) {
            m_warning =
                CandleText::tr("The log file \"%1\" cannot be written, so the checks will run without a log.")
                    .arg(file);
            log.reset();
        }
    }
    const Result<QString> command = startCommand(hidden, log);
    if (!command)
        return Error{command.error()};
    Result<QStringList> lines = read();
    if (!lines)
        return Error{lines.error()};
    lines->append(MarkerLine);
    lines->append(schedule + u'\t' + *command);
    if (Status saved = save(*lines); !saved)
        return saved;
    notify(InstalledMessage);
    return {};
}

Status Candle::install(qint64 index, bool hidden, const std::optional<QString> &logPath)
{
    const std::optional<QString> schedule = VCronos(m_settings).scheduleForIndex(index);
    if (!schedule)
        return Error{CandleText::tr(
                         "There is no standard schedule number %1, so nothing was written into the crontab.")
                         .arg(index)};
    return custom(*schedule, hidden, logPath);
}

QStringList Candle::withoutOwnLines(const QStringList &lines)
{
    QStringList kept;
    kept.reserve(lines.size());
    for (const QString &line : lines) {
        if (line.contains(EscapedClientName) || line.endsWith(HiddenClientName) || line == MarkerLine)
            continue;
        kept.append(line);
    }
    return kept;
}

Status Candle::uninstall()
{
    const Result<QStringList> lines = read();
    if (!lines)
        return Error{lines.error()};
    const QStringList kept = withoutOwnLines(*lines);
    if (kept.size() != lines->size()) {
        if (Status saved = save(kept); !saved)
            return saved;
    }
    notify(RemovedMessage);
    return {};
}

void Candle::notify(int number) const
{
    if (m_notifier && m_settings.boolForKey(GrowlMsgKey))
        m_notifier(number);
}
