/*
 * Builds the pieces the check tests set up by hand: rules and folder records with chosen data, the
 * folder database written to and read back from disk, and a folder's recorded items looked up by
 * file name. Each rule builder fills the rule's data keys first and calls update() only
 * afterwards. readDatabase relocates the folders against the given home before handing them back.
 */
#include "CheckFixtures.h"

#include "FolderRelocation.h"

#include <QFileInfo>

namespace Fixtures {

std::shared_ptr<Rule> ageRule(double value, int unit)
{
    auto rule = Rule::withType(Rule::AgeRule);
    // The time value is stored as a real and the unit as a 4-byte integer.
    rule->data().insert(TheTimeValueKey, PlistValue::real(value));
    rule->data().insert(TheTimeUnitKey, PlistValue::integer(unit, 4));
    rule->update();
    return rule;
}

std::shared_ptr<Rule> nameRule(const QString &text, int part, bool invert)
{
    auto rule = Rule::withType(Rule::NameRule);
    rule->data().insert(TheNameKey, PlistValue::string(text));
    rule->data().insert(ThePartKey, PlistValue::integer(part, 4));
    // The invert flag goes in as the integer 1 or 0, not as a boolean.
    rule->data().insert(TheInvertKey, PlistValue::integer(invert ? 1 : 0, 4));
    rule->update();
    return rule;
}

std::shared_ptr<Folder> folder(const QString &path, const QString &home, Folder::Rules rules,
                               const QList<std::pair<QString, PlistValue>> &values)
{
    // The folder is created on disk first, with any missing parents, so the record describes a
    // folder that exists.
    QDir().mkpath(path);
    auto record = Folder::withPath(path, home);
    record->setRules(std::move(rules));
    record->update();
    // These values go in after update(), so they override whatever update() computed for the same
    // keys.
    for (const auto &[key, value] : values)
        record->data().insert(key, value);
    return record;
}

bool writeDatabase(const QString &path, const Database::Folders &folders)
{
    // Creates the database's parent folders first, so writing into a fresh home does not fail.
    QDir().mkpath(QFileInfo(path).path());
    return Database::writeFile(path, folders).ok();
}

Database::Folders readDatabase(const QString &path, const QString &home)
{
    // The folders as a program loads them: each found again relative to home.
    const Result<Database::Contents> contents = Database::readFile(path);
    // An unreadable database gives an empty list rather than an error.
    if (!contents)
        return {};
    FolderRelocation::relocate(contents->folders, home);
    return contents->folders;
}

QMap<QString, std::shared_ptr<Item>> recordedItems(const Folder &folder)
{
    QMap<QString, std::shared_ptr<Item>> items;
    // A folder that has no item list gives an empty map.
    if (folder.items()) {
        for (const std::shared_ptr<Item> &item : *folder.items())
            items.insert(QFileInfo(item->path()).fileName(), item);
    }
    return items;
}

} // namespace Fixtures
