// A test build of Tidewick's saving, without a window: reads the folder database as Tidewick does
// at launch (Launch::readDB), makes one edit as a user would in the editor, and saves it through
// Launch::save, as File > Save does, with its wait for a running check. Every question is answered
// with its cancel button (so "A check of your folders is running" answers Cancel after the wait)
// and written to standard error. Built only with the tests, for trying a race by hand; never part
// of the bundle.
//
//   tidewick-test-save add FOLDER DAYS [ask-first]   watch FOLDER: items older than DAYS days go
//                                                    to the Trash (asking first)
//   tidewick-test-save switch FOLDER on|off          switch the watched folder at FOLDER on or off
//
// Exits 0 when the list was saved, 1 when it was not, 2 on a usage error.

#include "Bert.h"
#include "FolderList.h"
#include "Keys.h"
#include "Launch.h"
#include "Map.h"
#include "Paths.h"
#include "Reservoir.h"
#include "ScriptedAlerts.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The edit to make; false when the command line asks for none that can be made.
bool edit(FolderList &folders, const QStringList &arguments)
{
    const QString path = Paths::standardized(QDir::current().absoluteFilePath(arguments.value(1)));
    const QString &command = arguments.first();
    if (command == u"add"_s && (arguments.size() == 3 || arguments.value(3) == u"ask-first"_s)) {
        bool ok = false;
        const double days = arguments.at(2).toDouble(&ok);
        if (!ok)
            return false;
        auto folder = Folder::withPath(path, Paths::home());
        auto rule = Rule::withType(Rule::AgeRule);
        rule->data().insert(TheTimeValueKey, PlistValue::real(days));
        rule->data().insert(TheTimeUnitKey, PlistValue::integer(Rule::Days, 4));
        folder->setRules({rule});
        folder->data().insert(TheConfirmActionKey, PlistValue::boolean(arguments.size() == 4));
        folder->update();
        folders.insertObjectInFolderListAtIndex(folder, folders.countOfFolderList());
        return true;
    }
    if (command == u"switch"_s && arguments.size() == 3 &&
        (arguments.at(2) == u"on"_s || arguments.at(2) == u"off"_s)) {
        for (const std::shared_ptr<Folder> &folder : folders.folderList()) {
            if (folder->path() == path) {
                folder->setEnabled(arguments.at(2) == u"on"_s);
                folder->update();
                return true;
            }
        }
        std::fprintf(stderr, "No watched folder at %s.\n", qPrintable(path));
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 3) {
        std::fprintf(stderr, "Usage: tidewick-test-save add FOLDER DAYS [ask-first]\n"
                             "       tidewick-test-save switch FOLDER on|off\n");
        return 2;
    }

    Settings settings(Settings::pathForDomain(Map::DefaultsDomain));
    Reservoir warnings(settings, WarningsName, WarningsKeys);
    ScriptedAlerts alerts;
    alerts.setDefaultAnswer(AlertAnswer{0, true});
    alerts.setOnPresent([](const AlertRequest &request) {
        std::fprintf(stderr, "alert: %s %s\n", qPrintable(request.message), qPrintable(request.info));
    });
    Bert bert(settings, warnings, &alerts);
    FolderList folders;
    Launch launch(settings, folders, bert);
    launch.readDB();
    if (!edit(folders, arguments))
        return 2;
    const bool saved = launch.save(true);
    std::fprintf(stderr, "%s\n", saved ? "saved" : "not saved");
    return saved ? 0 : 1;
}
