// Dunsgrove: imports the previous version's folder settings into the folder database.
//
// Started by the application with no arguments when the user agrees to the import. Reads
// "~/Library/Preferences/com.fenlow.Tidewick.registry" (format: RegistryImport.h), writes
// "~/Library/Application Support/Tidewick/Tidewick.data" under the database lock (DatabaseLock)
// and then the marker "Tidewick.done" beside it, which tells the application that the database is
// complete. Says what it did on standard output; on failure it writes nothing, says why on
// standard error (last line: the reason for the user) and exits with 1.

#include "DatabaseLock.h"
#include "Paths.h"
#include "RegistryImport.h"
#include "StandardDescriptors.h"
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

int fail(const QString &reason)
{
    std::fprintf(stderr, "%s\n", qPrintable(reason));
    return 1;
}

struct Dunsgrove
{
    Q_DECLARE_TR_FUNCTIONS(Dunsgrove)
};

} // namespace

int main(int argc, char *argv[])
{
    if (!StandardDescriptors::ensureOpen())
        return 1;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Dunsgrove"));
    Translations::installForExecutable();

    const QString home = Paths::home();
    const QString registry = home + QStringLiteral("/Library/Preferences/com.fenlow.Tidewick.registry");
    const QString database = Paths::databaseFile();
    const QString marker = Paths::programFolder() + QStringLiteral("/Tidewick.done");

    // The database is never replaced: the import is only for a start without one.
    if (QFileInfo::exists(database))
        return fail(Dunsgrove::tr("A folder database exists already, so nothing was imported."));

    const Result<RegistryImport::Outcome> imported = RegistryImport::readFile(registry, home);
    if (!imported)
        return fail(imported.error());

    if (!QDir().mkpath(Paths::programFolder()))
        return fail(Dunsgrove::tr("The folder “%1” cannot be created.")
                        .arg(QDir::toNativeSeparators(Paths::programFolder())));
    // Written under the database lock, as every writer does; whoever holds it only writes, so the
    // wait is short, and the application ends an import that takes longer than its bound.
    const Result<DatabaseLock> lock = DatabaseLock::acquire(database, true);
    if (!lock)
        return fail(lock.error());
    // Looked at again under the lock: somebody may have written a database while this one waited.
    if (QFileInfo::exists(database))
        return fail(Dunsgrove::tr("A folder database exists already, so nothing was imported."));
    const Status written = Database::writeFile(database, imported->folders);
    if (!written)
        return fail(written.error());
    QFile done(marker);
    if (!done.open(QIODevice::WriteOnly))
        return fail(
            Dunsgrove::tr("The import marker “%1” cannot be written.").arg(QDir::toNativeSeparators(marker)));
    done.close();

    for (const QString &note : imported->notes)
        std::printf("%s\n", qPrintable(note));
    std::printf("%s\n",
                qPrintable(Dunsgrove::tr("Imported %n folder(s).", nullptr, int(imported->folders.size()))));
    return 0;
}
