#pragma once

#include "Archivable.h"
#include "Item.h"
#include "PlistValue.h"
#include "Rule.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class KeyedUnarchiver;

// One watched folder: where it is, whether it takes part in checks, how its rules combine, what
// happens to the items that meet them, and what the checking client reported at its last check.
//
// `data` is the dictionary archived in the database and shared with the client (every key in it
// is kept and compared, also keys this program does not know); `show` holds the texts rebuilt by
// update(). The alias bytes find the folder again after it was moved or renamed.
class Folder : public Archivable
{
public:
    using Rules = QList<std::shared_ptr<Rule>>;
    using Items = QList<std::shared_ptr<Item>>;

    // An empty record (what a copy starts from): no data, no rules, no alias, no items.
    Folder() = default;
    // A new record for the folder at path: the default data, one age rule of 13 weeks, and an
    // alias made relative to home.
    static std::shared_ptr<Folder> withPath(const QString &path, const QString &home);

    // The user's Trash folder (theTrash), made when missing; empty when it cannot be.
    static QString trash();

    PlistDictionary &data() { return m_data; }
    const PlistDictionary &data() const { return m_data; }
    const PlistDictionary &show() const { return m_show; }

    QString path() const;
    QString name() const;
    bool isEnabled() const;
    void setEnabled(bool on);
    // "info": the folder's description in full sentences.
    QString info() const;

    // Sets "path" (standardized), "name" and a fresh alias relative to home.
    void setPath(const QString &path, const QString &home);

    const QByteArray &alias() const { return m_alias; }
    void setAlias(const QByteArray &bytes) { m_alias = bytes; }

    Rules &rules() { return m_rules; }
    const Rules &rules() const { return m_rules; }
    void setRules(Rules rules) { m_rules = std::move(rules); }

    // The items of the last check; nothing until the client has examined the folder.
    const std::optional<Items> &items() const { return m_items; }
    void setItems(std::optional<Items> items) { m_items = std::move(items); }
    // Index of the first item equal to item (same file number and path), -1 when there is none.
    qsizetype indexOfItem(const Item &item) const;

    // Recomputes "once" and the texts, updating the enabled rules first.
    void update();
    // Sets "earl", the item count shown in lists ("1 item", "12 items").
    void updateItemCount();

    // A copy of the data and the rules, for the test for unsaved changes.
    std::shared_ptr<Folder> carbonCopy() const;
    // True when the two records differ in data or rules (items, texts and aliases don't count).
    bool diff(const Folder &other) const;

    // Dates in the data are stored encoded: 446547.23981 minus the seconds since 1970.
    std::optional<QDateTime> dateForKey(const QString &key) const;
    void setDate(const QDateTime &date, const QString &key);
    static double encodeDate(double secondsSince1970);
    static double decodeDate(double encoded);

    // Moves the items along after the folder moved: every item path that begins with oldPath
    // (a plain text prefix) gets newPath in its place.
    void rewriteItemPaths(const QString &oldPath, const QString &newPath);

    // Archived as "fink" (the alias bytes), "fdat" (the data), "fist" (the items, nil when none)
    // and "full" (the rules), in this order.
    QString className() const override { return QStringLiteral("Folder"); }
    void encodeWithCoder(KeyedArchiver &coder) const override;

    // Reads a folder from an archive (initWithCoder:) as it was stored. Finding it again after it
    // was moved is a step of its own (FolderRelocation).
    static std::shared_ptr<Folder> decode(KeyedUnarchiver &coder);

private:
    PlistDictionary m_data;
    PlistDictionary m_show;
    QByteArray m_alias;
    std::optional<Items> m_items;
    Rules m_rules;
};
