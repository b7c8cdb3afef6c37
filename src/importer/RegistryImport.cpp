/*
 * Converts a settings property list from a previous version into Folder objects with their Rules.
 * convert checks the root's shape and Version, then hands each folder entry to convertFolder,
 * which hands each of its rules to convertRule. Only a bad root, version or folder list fails the
 * whole import. An unusable folder or rule is left out and described in the outcome's notes, so
 * the rest still imports. readFile reads the file first and reports a read error together with the
 * path.
 */
#include "RegistryImport.h"

#include "Folder.h"
#include "Keys.h"
#include "Paths.h"
#include "Plist.h"
#include "Rule.h"

#include <QDir>

#include <optional>

namespace RegistryImport {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("RegistryImport", text);
}

// The index of name in the list, ignoring case; nothing when it is not there.
std::optional<qint64> choice(const PlistValue &value, const QStringList &names, qint64 fallback)
{
    // A missing key takes the fallback, so a folder without "Action" gets index 0 ("Trash"). A
    // value that is present but is not a string, or a string that is in no list, gives nothing,
    // and the caller leaves the entry out. Matching ignores case: "move" gives 2.
    if (value.isNull())
        return fallback;
    if (!value.isString())
        return std::nullopt;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (value.toString().compare(names.at(i), Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

// Only a value that is a number is read; a missing key or a value of another type gives the
// fallback, as in number() below.
bool flag(const PlistDictionary &entry, const QString &key, bool fallback)
{
    const PlistValue value = entry.value(key);
    return value.isNumber() ? value.toBool() : fallback;
}

double number(const PlistDictionary &entry, const QString &key, double fallback)
{
    const PlistValue value = entry.value(key);
    return value.isNumber() ? value.toDouble() : fallback;
}

std::shared_ptr<Rule> convertRule(const PlistDictionary &entry, QString *problem)
{
    // The list index is passed to Rule::withType as it is: "Age" gives 0 and "Name" gives 1, while
    // a missing Kind gives Rule::AgeRule.
    const std::optional<qint64> kind = choice(entry.value(QStringLiteral("Kind")),
                                              {QStringLiteral("Age"), QStringLiteral("Name")}, Rule::AgeRule);
    if (!kind) {
        *problem = tr("a rule of an unknown kind");
        return nullptr;
    }
    std::shared_ptr<Rule> rule = Rule::withType(*kind);
    PlistDictionary &data = rule->data();
    data.insert(TheEnabledKey, PlistValue::boolean(flag(entry, QStringLiteral("Enabled"), true)));
    if (*kind == Rule::AgeRule) {
        static const QStringList units = {QStringLiteral("Minutes"), QStringLiteral("Hours"),
                                          QStringLiteral("Days"),    QStringLiteral("Weeks"),
                                          QStringLiteral("Months"),  QStringLiteral("Years"),
                                          QStringLiteral("Always"),  QStringLiteral("Checks")};
        // A missing Unit gives Rule::Weeks and a missing Amount gives 13.0. The unit is stored as
        // its index in units, so "Days" is stored as 2.
        const std::optional<qint64> unit = choice(entry.value(QStringLiteral("Unit")), units, Rule::Weeks);
        if (!unit) {
            *problem = tr("an age rule with an unknown unit");
            return nullptr;
        }
        data.insert(TheTimeUnitKey, PlistValue::integer(*unit));
        data.insert(TheTimeValueKey, PlistValue::real(number(entry, QStringLiteral("Amount"), 13.0)));
    } else {
        static const QStringList matches = {QStringLiteral("Is"), QStringLiteral("Contains"),
                                            QStringLiteral("StartsWith"), QStringLiteral("EndsWith")};
        // A missing Match gives 0, which is "Is". Negate is stored as the integer 1 or 0.
        const std::optional<qint64> match = choice(entry.value(QStringLiteral("Match")), matches, 0);
        if (!match) {
            *problem = tr("a name rule with an unknown comparison");
            return nullptr;
        }
        data.insert(ThePartKey, PlistValue::integer(*match));
        data.insert(TheNameKey, PlistValue::string(entry.value(QStringLiteral("Text")).toString()));
        data.insert(TheInvertKey, PlistValue::integer(flag(entry, QStringLiteral("Negate"), false) ? 1 : 0));
    }
    rule->update();
    return rule;
}

std::shared_ptr<Folder> convertFolder(const PlistDictionary &entry, const QString &home, int position,
                                      QStringList &notes)
{
    // A folder is named by its path in the notes, so an entry whose path is empty is named by its
    // position instead.
    const QString path = entry.value(QStringLiteral("Path")).toString();
    if (path.isEmpty()) {
        notes.append(tr("Folder entry %1 has no path and was left out.").arg(position));
        return nullptr;
    }
    const std::optional<qint64> action =
        choice(entry.value(QStringLiteral("Action")),
               {QStringLiteral("Trash"), QStringLiteral("Delete"), QStringLiteral("Move")}, 0);
    if (!action) {
        notes.append(tr("The folder “%1” has an unknown action and was left out.").arg(path));
        return nullptr;
    }

    // The folder is made only after the path and the action have passed, so a dropped entry leaves
    // no half-filled folder.
    std::shared_ptr<Folder> folder = Folder::withPath(path, home);
    PlistDictionary &data = folder->data();
    // Settings missing from the entry take these defaults: enabled, all rules must match, no dated
    // folders, no deep checking, no confirmation and no pause.
    data.insert(TheEnabledKey, PlistValue::boolean(flag(entry, QStringLiteral("Enabled"), true)));
    data.insert(TheTestAllKey, PlistValue::integer(flag(entry, QStringLiteral("MatchAll"), true) ? 1 : 0, 4));
    data.insert(TheActionKey, PlistValue::integer(*action, 4));
    const QString moveTo = entry.value(QStringLiteral("MoveTo")).toString();
    data.insert(TheMoveToFolderKey, PlistValue::string(Paths::standardized(moveTo)));
    data.insert(TheDatedFolderKey, PlistValue::boolean(flag(entry, QStringLiteral("DatedFolders"), false)));
    data.insert(TheDeepCheckingKey, PlistValue::boolean(flag(entry, QStringLiteral("Deep"), false)));
    data.insert(TheConfirmActionKey, PlistValue::boolean(flag(entry, QStringLiteral("Confirm"), false)));
    data.insert(TheSlowMotionKey, PlistValue::real(number(entry, QStringLiteral("Pause"), 0.0)));

    Folder::Rules rules;
    const PlistArray ruleEntries = entry.value(QStringLiteral("Rules")).toArray();
    for (const PlistValue &ruleEntry : ruleEntries) {
        // The note starts with the reason for an entry that is not a dictionary; when convertRule
        // rejects a dictionary, it replaces this with its own reason.
        QString problem = tr("a rule that is not a dictionary");
        std::shared_ptr<Rule> rule =
            ruleEntry.isDictionary() ? convertRule(ruleEntry.toDictionary(), &problem) : nullptr;
        if (rule)
            rules.append(rule);
        else
            notes.append(tr("The folder “%1” had %2, which was left out.").arg(path, problem));
    }
    // A folder keeps at least one rule; the new folder's default stays when none was usable.
    if (!rules.isEmpty())
        folder->setRules(rules);
    folder->update();
    return folder;
}

} // namespace

Result<Outcome> convert(const PlistValue &root, const QString &home)
{
    if (!root.isDictionary())
        return Error{tr("The previous folder settings are not a dictionary.")};
    const PlistDictionary &settings = root.toDictionary();
    const PlistValue version = settings.value(QStringLiteral("Version"));
    // A missing Version is accepted. A present one must be an integer from 1 to SupportedVersion,
    // so 0, a string or a newer version fails the whole import.
    if (!version.isNull() &&
        (!version.isInteger() || version.toInt64() > SupportedVersion || version.toInt64() < 1))
        return Error{
            tr("The previous folder settings were written by a version of Tidewick that this importer "
               "does not know.")};
    const PlistValue folders = settings.value(QStringLiteral("Folders"));
    // A missing folder list passes this check; only a value of another type fails.
    if (!folders.isNull() && !folders.isArray())
        return Error{tr("The folder list of the previous folder settings is not a list.")};

    Outcome outcome;
    // position counts every entry from 1, dictionary or not, so the third entry of the file is
    // noted as entry 3.
    int position = 0;
    for (const PlistValue &entry : folders.toArray()) {
        ++position;
        if (!entry.isDictionary()) {
            outcome.notes.append(tr("Folder entry %1 is not a dictionary and was left out.").arg(position));
            continue;
        }
        if (std::shared_ptr<Folder> folder =
                convertFolder(entry.toDictionary(), home, position, outcome.notes))
            outcome.folders.append(folder);
    }
    return outcome;
}

Result<Outcome> readFile(const QString &path, const QString &home)
{
    const Result<PlistValue> root = Plist::readFile(path);
    // A read failure fails the whole import; the message gives the path with the platform's
    // separators and the reader's own message.
    if (!root)
        return Error{tr("The previous folder settings “%1” cannot be read: %2")
                         .arg(QDir::toNativeSeparators(path), root.error())};
    return convert(*root, home);
}

} // namespace RegistryImport
