/*
 * Keeps a watched folder as a property-list dictionary of stored settings (m_data), a dictionary
 * of display texts (m_show), an alias of its path, an optional item list and its rules. Encoding
 * writes alias, data, items and rules; decoding reads them back, rebuilds the name from the path
 * and regenerates the display texts, so update() and updateItemCount() must run after anything
 * that changes rules, the all-or-any setting, items or the move destination. Dates are stored as a
 * base constant minus Unix seconds.
 */
#include "Folder.h"

#include "Alias.h"
#include "KeyedArchiver.h"
#include "KeyedUnarchiver.h"
#include "Keys.h"
#include "Paths.h"
#include "Texts.h"
#include "Translations.h"
#include "TrashCan.h"
#include "Values.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace {

constexpr double DateEncodingBase = 446547.23981;

// The key of the show dictionary that tells the editor a rule may be removed.
const QString CanRemoveRuleKey = QStringLiteral("carm");

// "%H:%M on %A, %d %B %Y" in the local time zone: English names in English, the translation's
// format and its language's names otherwise.
QString formatCheckDate(const QDateTime &date)
{
    const QString language = Translations::language();
    // An empty language means English, taken from the C locale so that day and month names do not
    // follow the system's language.
    const QLocale locale = language.isEmpty() ? QLocale::c() : QLocale(language);
    return locale.toString(date.toLocalTime(),
                           QCoreApplication::translate("Folder", "HH:mm 'on' dddd, dd MMMM yyyy"));
}

} // namespace

std::shared_ptr<Folder> Folder::withPath(const QString &path, const QString &home)
{
    auto folder = std::make_shared<Folder>();
    PlistDictionary &d = folder->m_data;
    // Fresh settings: counts and pause at zero, an empty destination, confirm, deep and dated off,
    // enabled, and TestAll 1 so that every rule must hold.
    d.append(TheLastOutCountKey, PlistValue::integer(0, 4));
    d.append(TheActionKey, PlistValue::integer(0, 4));
    d.append(TheMoveToFolderKey, PlistValue::string(QString()));
    d.append(TheSlowMotionKey, PlistValue::real(0.0));
    d.append(TheConfirmActionKey, PlistValue::boolean(false));
    d.append(TheDeepCheckingKey, PlistValue::boolean(false));
    d.append(TheDatedFolderKey, PlistValue::boolean(false));
    d.append(TheEnabledKey, PlistValue::boolean(true));
    d.append(TheTestAllKey, PlistValue::integer(1, 4));
    folder->setPath(path, home);
    folder->m_rules.append(Rule::withType(Rule::AgeRule));
    // update() runs last, once path, rule and settings are in place; m_items stays unset, so the
    // description calls the folder new.
    folder->setDate(QDateTime::currentDateTimeUtc(), TheTypeKey);
    folder->update();
    return folder;
}

QString Folder::trash()
{
    FileOps ops;
    // A TrashCan on a throw-away FileOps answers the home trash path on each call.
    return TrashCan(ops).homeTrash();
}

QString Folder::path() const
{
    return Values::toString(m_data.value(ThePathKey));
}

QString Folder::name() const
{
    return Values::toString(m_data.value(TheNameKey));
}

bool Folder::isEnabled() const
{
    return Values::toBool(m_data.value(TheEnabledKey));
}

void Folder::setEnabled(bool on)
{
    m_data.insert(TheEnabledKey, PlistValue::boolean(on));
}

QString Folder::info() const
{
    return m_show.value(TheInfoKey).toString();
}

void Folder::setPath(const QString &path, const QString &home)
{
    // The path is standardized first, and the name and alias are derived from that form, so all
    // three agree.
    const QString standard = Paths::standardized(path);
    m_data.insert(ThePathKey, PlistValue::string(standard));
    m_data.insert(TheNameKey, PlistValue::string(Paths::displayName(standard)));
    m_alias = Alias::create(standard, home);
}

qsizetype Folder::indexOfItem(const Item &item) const
{
    if (!m_items)
        return -1;
    for (qsizetype i = 0; i < m_items->size(); ++i) {
        if (item.isEqualToItem(*m_items->at(i)))
            return i;
    }
    return -1;
}

void Folder::update()
{
    // The editor may remove a rule only while at least two remain, so a folder keeps one.
    m_show.insert(CanRemoveRuleKey, PlistValue::boolean(m_rules.size() > 1));

    QString condition;
    QString joiner;
    bool once = false;
    // Disabled rules add nothing. The first enabled rule's text starts the condition; the joiner
    // is chosen once, at the second, from TestAll: nonzero gives " and ", zero " or if ". With
    // texts A, B, C and TestAll 0 the result is "A or if B or if C".
    for (const std::shared_ptr<Rule> &rule : std::as_const(m_rules)) {
        if (!rule->isEnabled())
            continue;
        rule->update();
        if (rule->checkOnce())
            once = true;
        const QString text = rule->text();
        if (condition.isEmpty()) {
            condition = text;
            continue;
        }
        if (joiner.isEmpty()) {
            joiner = Values::toInt(m_data.value(TheTestAllKey)) != 0
                         ? QCoreApplication::translate("Folder", " and ")
                         : QCoreApplication::translate("Folder", " or if ");
        }
        condition += joiner + text;
    }
    // The check-once flag is true when any enabled rule answers checkOnce().
    m_data.insert(TheCheckOnceKey, PlistValue::boolean(once));

    QString info;
    if (condition.isEmpty()) {
        // With no rule switched on the client removes nothing; say so instead of leaving a gap.
        info = Texts::fill(QCoreApplication::translate(
                               "Folder", "Nothing inside the %@ folder will be removed, because none of "
                                         "its rules is switched on.\n\n"),
                           {name()});
    } else {
        info = Texts::fill(
            QCoreApplication::translate("Folder", "Items inside the %@ folder will be removed if %@.\n\n"),
            {name(), condition});
    }
    if (m_items) {
        // Only the remaining items are listed, so the total is removed plus remaining: 3 removed
        // and 7 left read as "removed 3 of 10 items".
        const qint64 removed = Values::toInt(m_data.value(TheLastOutCountKey));
        const std::optional<QDateTime> last = dateForKey(TheLastTouchedKey);
        if (last) {
            info += Texts::fill(
                QCoreApplication::translate(
                    "Folder",
                    "The folder was last checked at %@, at which point Tidewick removed %d of %d items."),
                {formatCheckDate(*last), QString::number(removed),
                 QString::number(removed + m_items->size())});
        } else {
            // The client always records the time of a check; a record without one comes from
            // elsewhere, so tell what is known.
            info +=
                Texts::fill(QCoreApplication::translate(
                                "Folder", "The time of the last check is unknown; Tidewick then removed %d "
                                          "of %d items."),
                            {QString::number(removed), QString::number(removed + m_items->size())});
        }
    } else {
        info += QCoreApplication::translate("Folder",
                                            "This folder is new; Tidewick has not yet checked its contents.");
    }
    m_show.insert(TheInfoKey, PlistValue::string(info));

    // The display entry shares the data key's name and is removed when the destination is empty,
    // so no stale text stays behind.
    const QString destination = Values::toString(m_data.value(TheMoveToFolderKey));
    if (!destination.isEmpty()) {
        m_show.insert(TheMoveToFolderKey,
                      PlistValue::string(QCoreApplication::translate("Folder", "Moved To ") +
                                         Paths::displayName(destination)));
    } else {
        m_show.remove(TheMoveToFolderKey);
    }
}

void Folder::updateItemCount()
{
    const qsizetype count = m_items ? m_items->size() : 0;
    // 1 gets the singular text; every other count, also 0 and a missing list, uses the plural.
    const QString text =
        count == 1 ? QCoreApplication::translate("Folder", "1 item")
                   : Texts::fill(QCoreApplication::translate("Folder", "%d items"), {QString::number(count)});
    m_show.insert(TheCountKey, PlistValue::string(text));
}

std::shared_ptr<Folder> Folder::carbonCopy() const
{
    // Only data and rules are copied, the rules through their own copy(); alias, items and display
    // texts stay empty, and update() is not called.
    auto copy = std::make_shared<Folder>();
    copy->m_data = m_data;
    copy->m_rules.reserve(m_rules.size());
    for (const std::shared_ptr<Rule> &rule : m_rules)
        copy->m_rules.append(rule->copy());
    return copy;
}

// Answers true on any difference in the data dictionary or in the rules, compared pairwise by
// position; alias, items and display texts are not compared.
bool Folder::diff(const Folder &other) const
{
    if (m_data.size() != other.m_data.size())
        return true;
    for (const auto &[key, value] : m_data) {
        const PlistValue *theirs = other.m_data.find(key);
        if (!theirs || *theirs != value)
            return true;
    }
    if (m_rules.size() != other.m_rules.size())
        return true;
    for (qsizetype i = m_rules.size() - 1; i >= 0; --i) {
        if (m_rules.at(i)->diff(*other.m_rules.at(i)))
            return true;
    }
    return false;
}

// The same subtraction both ways, so each function undoes the other: encoding 0 gives the base,
// and decoding the base gives 0.
double Folder::encodeDate(double secondsSince1970)
{
    return DateEncodingBase - secondsSince1970;
}

double Folder::decodeDate(double encoded)
{
    return DateEncodingBase - encoded;
}

std::optional<QDateTime> Folder::dateForKey(const QString &key) const
{
    const PlistValue *value = m_data.find(key);
    if (!value || !value->isNumber())
        return std::nullopt;
    // Rounded to whole milliseconds; a non-finite value or one beyond 8e15 ms either way gives
    // nothing instead of a date.
    const double seconds = decodeDate(Values::toDouble(*value));
    const double ms = std::round(seconds * 1000.0);
    if (!std::isfinite(ms) || std::fabs(ms) > 8.0e15)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
}

void Folder::setDate(const QDateTime &date, const QString &key)
{
    m_data.insert(key, PlistValue::real(encodeDate(double(date.toMSecsSinceEpoch()) / 1000.0)));
}

void Folder::rewriteItemPaths(const QString &oldPath, const QString &newPath)
{
    if (!m_items)
        return;
    for (const std::shared_ptr<Item> &item : std::as_const(*m_items)) {
        const QString itemPath = item->path();
        // A prefix test on the text: with oldPath "/a" and newPath "/b", "/a/x" becomes "/b/x".
        if (itemPath.startsWith(oldPath))
            item->setPath(newPath + itemPath.mid(oldPath.size()));
    }
}

void Folder::encodeWithCoder(KeyedArchiver &coder) const
{
    coder.encodeBytes(m_alias, FolderAliasCoderKey);
    coder.encodeObject(m_data, FolderDataCoderKey);
    // A folder never checked writes an empty object under the items key instead of a list.
    coder.encodeObject(m_items ? ArchiveObject::records(*m_items) : ArchiveObject(), FolderItemsCoderKey);
    coder.encodeRecords(m_rules, FolderRulesCoderKey);
}

std::shared_ptr<Folder> Folder::decode(KeyedUnarchiver &coder)
{
    auto folder = std::make_shared<Folder>();
    folder->m_alias = coder.decodeBytes(FolderAliasCoderKey);
    folder->m_data = coder.decodeDictionary(FolderDataCoderKey);
    const PlistValue *storedPath = folder->m_data.find(ThePathKey);
    // A path of another type fails the whole decode with a message naming that type; an absent
    // path passes.
    if (storedPath && !storedPath->isString()) {
        coder.failWithError(QCoreApplication::translate("Folder", "A folder's path is a %1, not a text.")
                                .arg(QString::fromLatin1(PlistValue::typeName(storedPath->type()))));
        return nullptr;
    }
    // The stored name is not trusted: it is rebuilt from the path.
    folder->m_data.insert(TheNameKey, PlistValue::string(Paths::displayName(folder->path())));

    // Items are loaded only when the key is present and its object is not null, so m_items tells a
    // checked folder from a new one.
    if (coder.containsValue(FolderItemsCoderKey) && !coder.decodeObject(FolderItemsCoderKey).isNull())
        folder->m_items = coder.decodeRecords<Item>(FolderItemsCoderKey);
    folder->updateItemCount();

    // A record without rules loads with none; its description then says that nothing will be
    // removed, and the client removes nothing from it.
    folder->m_rules = coder.decodeRecords<Rule>(FolderRulesCoderKey);
    // update() regenerates the display texts and the check-once flag from the loaded rules and
    // data.
    folder->update();
    return folder;
}
