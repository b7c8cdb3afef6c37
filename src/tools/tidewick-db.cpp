// tidewick-db: looks inside Tidewick's files from the command line.
//
//   tidewick-db dump [--raw] FILE                 any property list or keyed archive, types shown
//   tidewick-db convert --xml|--binary IN OUT     between the two property-list formats
//
// Exits 0 on success, 1 when a file cannot be read or written, 2 on a usage error.

#include "Plist.h"
#include "PlistPrinter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };

void printOut(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void printError(const QString &text)
{
    const QByteArray bytes = QStringLiteral("tidewick-db: %1\n").arg(text).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

QString usage()
{
    return QStringLiteral("Usage:\n"
                          "  tidewick-db dump [--raw] FILE\n"
                          "      Print a property list or keyed archive in readable form, with types.\n"
                          "      --raw prints a keyed archive as the property list it is stored as.\n"
                          "  tidewick-db convert --xml|--binary [--force] IN OUT\n"
                          "      Convert a property list to XML or binary. OUT is not replaced when it\n"
                          "      exists, unless --force is given.\n"
                          "  tidewick-db --help | --version\n");
}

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
    if (!raw && PlistPrinter::isKeyedArchive(*plist))
        printOut(PlistPrinter::printKeyedArchive(*plist));
    else
        printOut(PlistPrinter::print(*plist));
    return Success;
}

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
    const bool sameFile = QFileInfo(in).canonicalFilePath() == QFileInfo(out).canonicalFilePath();
    if (QFileInfo::exists(out) && !force && !sameFile) {
        printError(QStringLiteral("%1: the file exists already; give --force to replace it.").arg(out));
        return Failure;
    }
    const Status written = Plist::writeFile(out, *plist, *format);
    if (!written) {
        printError(QStringLiteral("%1: %2").arg(out, written.error()));
        return Failure;
    }
    return Success;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tidewick-db"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TIDEWICK_VERSION));

    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        printError(QStringLiteral("no command given.\n") + usage());
        return UsageError;
    }
    const QString command = args.takeFirst();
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
    printError(QStringLiteral("unknown command \"%1\".\n").arg(command) + usage());
    return UsageError;
}
