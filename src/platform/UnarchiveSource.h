#pragma once

#include "BinaryPlistView.h"
#include "PlistValue.h"

#include <QString>
#include <QVarLengthArray>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Where KeyedUnarchiver finds an archive's values: in a value tree (XML archives, values handed
// in), or in the bytes of a binary file, read in place, so that a large file is decoded straight
// into records with no tree of its values in between.
//
// A Node is one value: an object of the binary file, or a value of the tree. Damage the source
// finds (binary files only, and only in a file that check() has not passed) is reported into the
// error the unarchiver keeps.
class UnarchiveSource
{
public:
    using Node = std::uint64_t;
    using Nodes = QVarLengthArray<Node, 16>;

    explicit UnarchiveSource(std::optional<QString> &error)
        : m_error(error)
    { }
    virtual ~UnarchiveSource() = default;

    // The whole property list, a dictionary in a keyed archive.
    virtual Node root() = 0;
    // Takes the array node as the list of archived objects ("$objects"); objectCount() and
    // object() answer its elements.
    virtual bool useObjects(Node array) = 0;
    virtual std::uint64_t objectCount() const = 0;
    virtual Node object(std::uint64_t uid) = 0;

    virtual bool type(Node node, PlistValue::Type &type) = 0;
    // The value under key in a dictionary node (the last one of duplicate keys, as a reader of
    // the whole file keeps it); found is false when there is none.
    virtual bool find(Node dictionary, const QString &key, Node &value, bool &found) = 0;
    virtual bool elements(Node array, Nodes &out) = 0;
    // The objects the elements of an array refer to, when every element is a reference that can
    // be read at once; false (with nothing reported) when elements() and reference() must be
    // asked instead.
    virtual bool referencedObjects(Node array, Nodes &out)
    {
        Q_UNUSED(array);
        Q_UNUSED(out);
        return false;
    }
    // The value of a node that is not a container. Containers come back empty, of their type:
    // archived objects hold references rather than containers, and where one stands instead
    // only its type is looked at (to say what is wrong).
    virtual bool value(Node node, PlistValue &out) = 0;
    // value() of a node whose type() is known to be neither an array nor a dictionary.
    virtual bool scalar(Node node, PlistValue &out) { return value(node, out); }
    // The object a reference node refers to: a UID, or a dictionary {"CF$UID": n} as XML archives
    // write them; nullopt for anything else.
    virtual bool reference(Node node, std::optional<std::uint64_t> &uid) = 0;

protected:
    bool fail(const QString &message)
    {
        if (!m_error)
            m_error = message;
        return false;
    }

    std::optional<QString> &m_error;
};

// A tree of PlistValues; nodes are pointers to them.
class TreeUnarchiveSource : public UnarchiveSource
{
public:
    TreeUnarchiveSource(const PlistValue &archive, std::optional<QString> &error)
        : UnarchiveSource(error)
        , m_archive(archive)
    { }

    Node root() override { return node(&m_archive); }
    bool useObjects(Node array) override;
    std::uint64_t objectCount() const override { return std::uint64_t(m_objects->size()); }
    Node object(std::uint64_t uid) override { return node(&m_objects->at(qsizetype(uid))); }
    bool type(Node node, PlistValue::Type &type) override;
    bool find(Node dictionary, const QString &key, Node &value, bool &found) override;
    bool elements(Node array, Nodes &out) override;
    bool value(Node node, PlistValue &out) override;
    bool reference(Node node, std::optional<std::uint64_t> &uid) override;

private:
    static Node node(const PlistValue *value) { return Node(reinterpret_cast<std::uintptr_t>(value)); }
    static const PlistValue &at(Node node)
    {
        return *reinterpret_cast<const PlistValue *>(std::uintptr_t(node));
    }

    PlistValue m_archive;
    const PlistArray *m_objects = nullptr;
};

// A binary file; nodes are object numbers. Dictionary keys are compared where they lie in the
// file, so looking up a record's keys reads no text into strings.
class BinaryUnarchiveSource : public UnarchiveSource
{
public:
    BinaryUnarchiveSource(const BinaryPlistView &view, std::optional<QString> &error)
        : UnarchiveSource(error)
        , m_view(view)
    { }

    Node root() override { return m_view.topObject(); }
    bool useObjects(Node array) override;
    std::uint64_t objectCount() const override { return m_objects.count; }
    Node object(std::uint64_t uid) override
    {
        return m_view.ref(m_objects.refs + uid * std::uint64_t(m_view.refSize()));
    }
    bool type(Node node, PlistValue::Type &type) override;
    bool find(Node dictionary, const QString &key, Node &value, bool &found) override;
    bool elements(Node array, Nodes &out) override;
    bool referencedObjects(Node array, Nodes &out) override;
    bool value(Node node, PlistValue &out) override;
    bool scalar(Node node, PlistValue &out) override { return m_view.scalar(node, out) || damaged(); }
    bool reference(Node node, std::optional<std::uint64_t> &uid) override;

private:
    bool damaged() { return fail(m_view.error()); }
    bool keyIs(Node key, const QString &text, bool &equal);
    // The position of key among the c.count keys of a dictionary (the last of duplicates), or -1.
    bool position(const BinaryPlistView::Container &c, const QString &key, qint64 &position);

    // The dictionaries of an archive come in a few layouts, the same key objects in the same
    // order (every record of a class, every date, every dictionary of an item): where a key
    // lies in a layout is worked out once, and found again by comparing the key references.
    // Keys are told apart by where their text lies: each position keeps a copy of its key, so
    // that the text stays where it is for as long as the position is kept. Keys of the same text
    // elsewhere take a position each.
    static constexpr std::uint64_t MaxLayoutKeys = 8;
    static constexpr size_t LayoutWords = MaxLayoutKeys;
    struct Layout
    {
        struct Position
        {
            QString text;
            qsizetype size = 0;
            qint64 at = -1;
        };
        std::uint64_t count = ~std::uint64_t(0);
        std::array<std::uint64_t, LayoutWords> words{};
        std::array<Position, 4> positions{};
        unsigned nextPosition = 0;
    };
    std::vector<Layout> m_layouts = std::vector<Layout>(64); // by the top 6 bits of a hash

    BinaryPlistView m_view;
    BinaryPlistView::Container m_objects;
    // The text of the key objects met so far, by object number (open addressing): an archive
    // uses a handful of keys in every record, and each is compared many times. Bounded, so that
    // a file of countless keys compares them where they lie instead.
    static constexpr size_t MaxKeys = 4096;
    std::vector<std::pair<Node, QString>> m_keys = std::vector<std::pair<Node, QString>>(64, {~Node(0), {}});
    size_t m_keyCount = 0;
};
