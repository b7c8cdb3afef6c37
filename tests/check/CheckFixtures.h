#pragma once

// Shared by the checking engine's tests: folder records with chosen rules and folder databases,
// besides the file fixtures of the file services' tests (a temporary home folder, files with
// chosen dates, snapshots of a tree, the file-system seam and a second mount).

#include "../platform/FileFixtures.h"

#include "Database.h"
#include "Folder.h"
#include "Keys.h"
#include "Rule.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

namespace Fixtures {

inline QString databasePath(const QTemporaryDir &home)
{
    return home.path() + QStringLiteral("/Library/Application Support/Tidewick/Tidewick.data");
}

inline std::shared_ptr<Rule> ageRule(double value, int unit)
{
    auto rule = Rule::withType(Rule::AgeRule);
    rule->data().insert(TheTimeValueKey, PlistValue::real(value));
    rule->data().insert(TheTimeUnitKey, PlistValue::integer(unit, 4));
    rule->update();
    return rule;
}

inline std::shared_ptr<Rule> nameRule(const QString &text, int part = 0, bool invert = false)
{
    auto rule = Rule::withType(Rule::NameRule);
    rule->data().insert(TheNameKey, PlistValue::string(text));
    rule->data().insert(ThePartKey, PlistValue::integer(part, 4));
    rule->data().insert(TheInvertKey, PlistValue::integer(invert ? 1 : 0, 4));
    rule->update();
    return rule;
}

// A folder record for path with the given rules, then the given data values (set after the
// record computed its own, so a test can set "once" as it likes).
inline std::shared_ptr<Folder> folder(const QString &path, const QString &home, Folder::Rules rules,
                                      const QList<std::pair<QString, PlistValue>> &values = {})
{
    QDir().mkpath(path);
    auto record = Folder::withPath(path, home);
    record->setRules(std::move(rules));
    record->update();
    for (const auto &[key, value] : values)
        record->data().insert(key, value);
    return record;
}

inline bool writeDatabase(const QString &path, const Database::Folders &folders)
{
    QDir().mkpath(QFileInfo(path).path());
    return Database::writeFile(path, folders).ok();
}

inline Database::Folders readDatabase(const QString &path, const QString &home)
{
    const Result<Database::Contents> contents = Database::readFile(path, home);
    return contents ? contents->folders : Database::Folders();
}

// The items recorded for a folder ("fist"), by file name.
inline QMap<QString, std::shared_ptr<Item>> recordedItems(const Folder &folder)
{
    QMap<QString, std::shared_ptr<Item>> items;
    if (folder.items()) {
        for (const std::shared_ptr<Item> &item : *folder.items())
            items.insert(QFileInfo(item->path()).fileName(), item);
    }
    return items;
}

} // namespace Fixtures
