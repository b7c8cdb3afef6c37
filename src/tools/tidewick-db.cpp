// tidewick-db: looks inside Tidewick's files from the command line.
//
//   tidewick-db dump [--raw] FILE                 any property list or keyed archive, types shown
//   tidewick-db convert --xml|--binary IN OUT     between the two property-list formats
//   tidewick-db show FILE                         the folder database as the application describes it
//   tidewick-db check FILE                        whether the folder database can be read
//
// Exits 0 on success, 1 when a file cannot be read or written, 2 on a usage error.

#include "BinaryPlist.h"
#include "Database.h"
#include "FolderRelocation.h"
#include "HeapPages.h"
#include "Keys.h"
#include "Paths.h"
#include "Plist.h"
#include "PlistPrinter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <cstdio>

namespace {

// main and each command return these values directly as the process's exit status.
enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };

// Has the PlistPrinter::Sink signature, so it is handed to the printers directly. Each piece is
// encoded to UTF-8 and written at once, with no newline added, so callers supply their own.
void printOut(QStringView text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// Adds the program name in front and one newline at the end. When usage text is appended after an
// inner newline, the message spans several lines.
void printError(const QString &text)
{
    const QByteArray bytes = QStringLiteral("tidewick-db: %1\n").arg(text).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

// Goes to standard output for help, and is appended to every usage error on standard error.
QString usage()
{
    return QStringLiteral("Usage:\n"
                          "  tidewick-db dump [--raw] FILE\n"
                          "      Print a property list or keyed archive in readable form, with types.\n"
                          "      --raw prints a keyed archive as the property list it is stored as.\n"
                          "      A container or object met a second time is referred to, not repeated.\n"
                          "  tidewick-db convert --xml|--binary [--force] IN OUT\n"
                          "      Convert a property list to XML or binary. OUT is not replaced when it\n"
                          "      exists, unless --force is given.\n"
                          "  tidewick-db show FILE\n"
                          "      Describe each watched folder of a folder database: its path, whether it\n"
                          "      is on, its rules, its description and how many items it holds.\n"
                          "  tidewick-db check FILE\n"
                          "      Read a folder database and say whether it is sound.\n"
                          "  tidewick-db --help | --version\n");
}

// --raw may appear anywhere and more than once. Every other argument counts as a file, so an
// unknown option becomes a second file and is rejected by the count check.
int dump(const QStringList &args)
{
    bool raw = false;
    QStringList files;
    for (const QString &arg : args) {
        if (arg == QStringLiteral("--raw"))
            raw = true;
        else
            files.append(arg);
    }
    if (files.size() != 1) {
        printError(QStringLiteral("dump needs exactly one file.\n") + usage());
        return UsageError;
    }
    const Result<PlistValue> plist = Plist::readFile(files.first());
    if (!plist) {
        printError(QStringLiteral("%1: %2").arg(files.first(), plist.error()));
        return Failure;
    }
    // A keyed archive is shown as its object graph unless --raw asks for the property list as it
    // is stored.
    if (!raw && PlistPrinter::isKeyedArchive(*plist))
        PlistPrinter::printKeyedArchive(*plist, printOut);
    else
        PlistPrinter::print(*plist, printOut);
    return Success;
}

// XML has no element for a keyed archive's references: they are written as {"CF$UID": n}. Going
// back to binary, such a dictionary inside a keyed archive becomes a reference again, as
// Foundation's own reader makes it. A container held in several places is restored once and
// stays shared: a binary file can refer to one from more places than could be copied.
PlistValue restoreContainer(const PlistValue &value, QHash<const void *, PlistValue> &restored, int depth);

// Results are remembered by the address of the array or dictionary inside value, so values that
// share one container get one shared restored copy. Scalars, and anything deeper than
// BinaryPlist::MaxDepth, come back unchanged, which bounds the recursion on deeply nested input.
PlistValue restoreReferences(const PlistValue &value, QHash<const void *, PlistValue> &restored,
                             int depth = 0)
{
    if (depth > BinaryPlist::MaxDepth || !(value.isDictionary() || value.isArray()))
        return value;
    const void *identity = value.isArray() ? static_cast<const void *>(&value.toArray())
                                           : static_cast<const void *>(&value.toDictionary());
    // A container reached again returns its earlier result. For example, one array referred to
    // from 1000 dictionaries is walked once, not 1000 times.
    if (const auto it = restored.constFind(identity); it != restored.constEnd())
        return *it;
    const PlistValue result = restoreContainer(value, restored, depth);
    restored.insert(identity, result);
    return result;
}

// Only a dictionary whose single entry is CF$UID holding a non-negative integer becomes a UID.
// {"CF$UID": 5} becomes UID 5, while {"CF$UID": -1} or such a dictionary with a second key stays a
// dictionary, with its children restored one level deeper and the key order kept.
PlistValue restoreContainer(const PlistValue &value, QHash<const void *, PlistValue> &restored, int depth)
{
    if (value.isDictionary()) {
        const PlistDictionary &dict = value.toDictionary();
        if (dict.size() == 1) {
            const PlistValue *n = dict.find(QStringLiteral("CF$UID"));
            // An integer flagged unsigned passes whatever its value; a signed one passes only when
            // it is zero or more, so toUInt64 never receives a negative number.
            if (n && n->isInteger() && !(n->integerValue().isUnsigned == false && n->toInt64() < 0))
                return PlistValue::uid(n->toUInt64());
        }
        PlistDictionary out;
        out.reserve(dict.size());
        for (const auto &[key, child] : dict)
            out.append(key, restoreReferences(child, restored, depth + 1));
        return PlistValue::dictionary(std::move(out));
    }
    if (value.isArray()) {
        PlistArray out;
        out.reserve(value.toArray().size());
        for (const PlistValue &child : value.toArray())
            out.append(restoreReferences(child, restored, depth + 1));
        return PlistValue::array(std::move(out));
    }
    return value;
}

// Options may come in any order, and of --xml and --binary the last one given wins. Every other
// argument is a file, so exactly two must remain: input first, then output.
int convert(const QStringList &args)
{
    std::optional<Plist::Format> format;
    bool force = false;
    QStringList files;
    for (const QString &arg : args) {
        if (arg == QStringLiteral("--xml"))
            format = Plist::Format::Xml;
        else if (arg == QStringLiteral("--binary"))
            format = Plist::Format::Binary;
        else if (arg == QStringLiteral("--force"))
            force = true;
        else
            files.append(arg);
    }
    if (!format || files.size() != 2) {
        printError(QStringLiteral("convert needs --xml or --binary, an input and an output file.\n") +
                   usage());
        return UsageError;
    }
    const QString &in = files.at(0);
    const QString &out = files.at(1);
    const Result<PlistValue> plist = Plist::readFile(in);
    if (!plist) {
        printError(QStringLiteral("%1: %2").arg(in, plist.error()));
        return Failure;
    }
    // canonicalFilePath is empty for a file that does not exist. IN was just read, so its path is
    // not empty, and a missing OUT never counts as the same file.
    const bool sameFile = QFileInfo(in).canonicalFilePath() == QFileInfo(out).canonicalFilePath();
    // Converting a file onto itself needs no --force; it is overwritten in place.
    if (QFileInfo::exists(out) && !force && !sameFile) {
        printError(QStringLiteral("%1: the file exists already; give --force to replace it.").arg(out));
        return Failure;
    }
    const bool archive = PlistPrinter::isKeyedArchive(*plist);
    QHash<const void *, PlistValue> restored;
    // References are restored only when writing binary, since XML writes them back as CF$UID
    // dictionaries anyway. A property list that is not a keyed archive is written exactly as it
    // was read, so a CF$UID dictionary in it stays a dictionary.
    const PlistValue converted =
        (archive && *format == Plist::Format::Binary) ? restoreReferences(*plist, restored) : *plist;
    const Status written = Plist::writeFile(out, converted, *format);
    if (!written) {
        printError(QStringLiteral("%1: %2").arg(out, written.error()));
        return Failure;
    }
    return Success;
}

// Folders are numbered from 1 in list order, and each block ends with a blank line. The move-to
// line and the item count come from the folder's show() map. A folder whose items() is null shows
// "not yet checked" instead of a count, and a line that would be empty is left out.
QString describe(const Database::Folders &folders)
{
    QString out;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const Folder &folder = *folders.at(i);
        out += QStringLiteral("Folder %1: %2\n").arg(i + 1).arg(folder.path());
        out += QStringLiteral("  On: %1\n")
                   .arg(folder.isEnabled() ? QStringLiteral("yes") : QStringLiteral("no"));
        for (const std::shared_ptr<Rule> &rule : folder.rules()) {
            out += QStringLiteral("  Rule: %1%2\n")
                       .arg(rule->info(), rule->isEnabled() ? QString() : QStringLiteral(" (off)"));
        }
        const QString moveTo = folder.show().value(TheMoveToFolderKey).toString();
        if (!moveTo.isEmpty())
            out += QStringLiteral("  %1\n").arg(moveTo);
        out += QStringLiteral("  Items: %1\n")
                   .arg(folder.items() ? folder.show().value(TheCountKey).toString()
                                       : QStringLiteral("not yet checked"));
        // Blank lines in the description are dropped, and the rest are marked with a bar so they
        // stand apart from the fields above.
        for (const QString &line : folder.info().split(u'\n', Qt::SkipEmptyParts))
            out += QStringLiteral("  | %1\n").arg(line);
        out += u'\n';
    }
    if (folders.isEmpty())
        out += QStringLiteral("The folder list is empty.\n");
    return out;
}

// Both commands read and relocate the database in the same way; show prints the description, check
// only counts. Reading successfully is what makes the database "sound". A folder that cannot be
// found is reported, but the exit status is still 0.
int showOrCheck(const QString &command, const QStringList &args)
{
    if (args.size() != 1) {
        printError(QStringLiteral("%1 needs exactly one file.\n").arg(command) + usage());
        return UsageError;
    }
    const QString &path = args.first();
    const Result<Database::Contents> contents = Database::readFile(path);
    if (!contents) {
        printError(QStringLiteral("%1: %2").arg(path, contents.error()));
        return Failure;
    }
    // Folders are looked for relative to the home folder, as the application does; the file
    // itself is only read.
    FolderRelocation::relocate(contents->folders, Paths::home());
    if (command == QStringLiteral("show")) {
        printOut(describe(contents->folders));
        return Success;
    }
    // Folders whose items are null add nothing to the count. A folder is counted as lost when its
    // relocated path is not a directory.
    qsizetype items = 0;
    qsizetype lost = 0;
    for (const std::shared_ptr<Folder> &folder : contents->folders) {
        items += folder->items() ? folder->items()->size() : 0;
        lost += QFileInfo(folder->path()).isDir() ? 0 : 1;
    }
    printOut(QStringLiteral("%1: a sound folder database with %2 folders and %3 items")
                 .arg(path)
                 .arg(contents->folders.size())
                 .arg(items));
    printOut(lost ? QStringLiteral("; %1 of the folders cannot be found.\n").arg(lost)
                  : QStringLiteral(".\n"));
    return Success;
}

} // namespace

int main(int argc, char *argv[])
{
    // The argument is 256 << 20 = 268,435,456 bytes (256 MiB); the call comes before the
    // application object is created.
    HeapPages::reserve(std::size_t(256) << 20);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tidewick-db"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TIDEWICK_VERSION));

    // The program name is dropped and the command is taken off the front, so each command function
    // gets only its own arguments.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        printError(QStringLiteral("no command given.\n") + usage());
        return UsageError;
    }
    const QString command = args.takeFirst();
    // Help is accepted in three spellings and goes to standard output with a success exit, unlike
    // a usage error.
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h") ||
        command == QStringLiteral("help")) {
        printOut(usage());
        return Success;
    }
    if (command == QStringLiteral("--version")) {
        printOut(QStringLiteral("tidewick-db %1\n").arg(QCoreApplication::applicationVersion()));
        return Success;
    }
    if (command == QStringLiteral("dump"))
        return dump(args);
    if (command == QStringLiteral("convert"))
        return convert(args);
    // show and check share one function, which picks its output by the command's name.
    if (command == QStringLiteral("show") || command == QStringLiteral("check"))
        return showOrCheck(command, args);
    printError(QStringLiteral("unknown command \"%1\".\n").arg(command) + usage());
    return UsageError;
}
