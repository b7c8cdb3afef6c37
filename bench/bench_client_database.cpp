// Writes the folder database that bench/bench_client.sh checks: one watched folder with deep
// checking on and one age rule ("not modified for DAYS days"), moving matches to the Trash, or
// into the folder MOVE_TO when it is given.
//
//   bench_client_database DATABASE FOLDER DAYS [MOVE_TO | --every-check]
//
// A rule of more than three days makes the folder one that is checked once a day; with
// --every-check the rule counts checks instead of days, so that every run checks the folder and
// writes what it found (an item meets the rule once DAYS checks have seen it).
// The folder's reference is made relative to HOME, so the client must run with the same HOME.

#include "Database.h"
#include "Folder.h"
#include "Keys.h"
#include "Paths.h"
#include "Rule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool ok = false;
    const bool everyCheck = args.size() == 5 && args.at(4) == QLatin1String("--every-check");
    const double days = args.size() == 4 || args.size() == 5 ? args.at(3).toDouble(&ok) : 0;
    if (!ok || days <= 0) {
        std::fputs("usage: bench_client_database DATABASE FOLDER DAYS [MOVE_TO | --every-check]\n", stderr);
        return 2;
    }
    const QString database = QFileInfo(args.at(1)).absoluteFilePath();
    const QString folderPath = QFileInfo(args.at(2)).absoluteFilePath();

    auto rule = Rule::withType(Rule::AgeRule);
    rule->data().insert(TheTimeValueKey, PlistValue::real(days));
    rule->data().insert(TheTimeUnitKey, PlistValue::integer(everyCheck ? Rule::Checks : Rule::Days));
    auto folder = Folder::withPath(folderPath, Paths::home());
    folder->setRules({rule});
    folder->data().insert(TheDeepCheckingKey, PlistValue::boolean(true));
    if (args.size() == 5 && !everyCheck) {
        // The move-to-folder action.
        folder->data().insert(TheActionKey, PlistValue::integer(2));
        folder->data().insert(TheMoveToFolderKey,
                              PlistValue::string(QFileInfo(args.at(4)).absoluteFilePath()));
    }
    folder->update();

    QDir().mkpath(QFileInfo(database).absolutePath());
    const Status status = Database::writeFile(database, {folder});
    if (!status) {
        std::fprintf(stderr, "%s\n", qPrintable(status.error()));
        return 1;
    }
    return 0;
}
