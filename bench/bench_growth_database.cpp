// Writes a folder database of any size in the shape of bench_database's: FOLDERS watched folders
// (made under $HOME/Watched, so that the application finds them where the database says) with a
// name rule and ITEMS item records each (default 500). For the start-up and growth rows of
// bench/compare.sh.
//
//   bench_growth_database FILE FOLDERS [ITEMS]

#include "Database.h"
#include "Folder.h"
#include "Keys.h"
#include "Paths.h"
#include "Rule.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool foldersOk = false;
    bool itemsOk = true;
    // foldersOk starts false, so a missing or unreadable FOLDERS fails the check below, while
    // itemsOk starts true so the default of 500 passes without ITEMS.
    const int folderCount = args.size() >= 3 ? args.at(2).toInt(&foldersOk) : 0;
    const int itemCount = args.size() == 4 ? args.at(3).toInt(&itemsOk) : 500;
    // Zero folders or zero items pass, giving a database with no folders or folders with no item
    // records; negative counts are refused.
    if (args.size() < 3 || args.size() > 4 || !foldersOk || !itemsOk || folderCount < 0 || itemCount < 0) {
        std::fputs("usage: bench_growth_database FILE FOLDERS [ITEMS]\n", stderr);
        return 2;
    }
    // The same home is both the parent of the watched folders and the base their references are
    // made relative to.
    const QString home = Paths::home();
    // One timestamp is taken for the whole run, so every folder gets the same last-touched date.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Database::Folders folders;
    folders.reserve(folderCount);
    for (int f = 0; f < folderCount; ++f) {
        const QString path = home + QStringLiteral("/Watched/Folder %1 – Ablage").arg(f);
        // mkpath also succeeds when the folder already exists, so a second run under the same HOME
        // reuses the folders.
        if (!QDir().mkpath(path)) {
            std::fprintf(stderr, "Cannot make %s\n", qPrintable(path));
            return 1;
        }
        auto folder = Folder::withPath(path, home);
        auto name = Rule::withType(Rule::NameRule);
        name->data().insert(TheNameKey, PlistValue::string(QStringLiteral(".part")));
        folder->rules().append(name);
        Folder::Items items;
        items.reserve(itemCount);
        for (int i = 0; i < itemCount; ++i) {
            PlistDictionary d;
            d.append(ThePathKey, PlistValue::string(
                                     path + QStringLiteral("/document %1 of folder %2.pdf").arg(i).arg(f)));
            // The item values follow bench_database's formulas, so a database of 200 folders with
            // 500 items has the same item fields.
            d.append(TheFnumKey, PlistValue::unsignedInteger(quint64(f) * 100000u + quint64(i) + 12345678u));
            d.append(TheSizeKey, PlistValue::unsignedInteger(quint64(i) * 7919u + 1024u));
            d.append(TheCrDateKey, PlistValue::date(700000000.0 + i));
            d.append(TheMdDateKey, PlistValue::date(700000500.0 + i));
            d.append(TheInDateKey, PlistValue::date(700001000.0 + i));
            d.append(TheHitCountKey, PlistValue::unsignedInteger(quint64(i % 7)));
            items.append(std::make_shared<Item>(std::move(d)));
        }
        folder->setItems(std::move(items));
        folder->data().insert(TheLastOutCountKey, PlistValue::integer(3, 4));
        folder->setDate(now, TheLastTouchedKey);
        folder->update();
        folders.append(folder);
    }
    const QString file = QFileInfo(args.at(1)).absoluteFilePath();
    // The parent directory is made first; if that fails, writeFile's error is the one reported.
    QDir().mkpath(QFileInfo(file).absolutePath());
    const Status written = Database::writeFile(file, folders);
    if (!written) {
        std::fprintf(stderr, "%s\n", qPrintable(written.error()));
        return 1;
    }
    return 0;
}
