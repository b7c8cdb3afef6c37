/*
 * Prints a property list value as an indented text tree, one line per value, and hands the text to
 * a sink in buffered pieces. Printer keeps its own stack of frames: run takes the next child from
 * the top frame, and printValue or printReference writes that child's line and pushes a new frame
 * when the child has children of its own. Containers reached more than once are found before
 * printing, so the first place shows them with a number and later places refer back to it. For a
 * keyed archive, countReferences must run before printing; each reference is then followed into
 * "$objects", nil and cycles are reported, and an object's class name is shown in place of its
 * "$class" field.
 */
#include "PlistPrinter.h"

#include "BinaryPlist.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringBuilder>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace PlistPrinter {
namespace {

// A data value shows at most this many bytes as hex, followed by "..." when it holds more.
constexpr qsizetype MaxDataBytesShown = 32;
// printReference follows no archived object that lies deeper than this many levels.
constexpr int MaxReferenceDepth = BinaryPlist::MaxDepth;

QString indent(int depth)
{
    // Each nesting level indents by two spaces.
    return QString(depth * 2, u' ');
}

QString quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

QString realText(double value)
{
    // Formatting drops the sign of -0.0, which the file keeps.
    if (value == 0 && std::signbit(value))
        return QStringLiteral("-0");
    // With 17 significant digits a double reads back to the same value; 0.1 prints as
    // 0.10000000000000001.
    return QString::number(value, 'g', 17);
}

// ISO 8601 in UTC. Qt writes no year outside 1 to 9999, so such a year is written here: in full,
// and before year 1 as ISO 8601 counts them (year 0 is 1 BC).
QString dateText(const QDateTime &when)
{
    const QDate date = when.date();
    if (date.year() >= 1 && date.year() <= 9999)
        return when.toString(Qt::ISODateWithMs);
    // Shifts years before 1 to ISO numbering, so 1 BC (year -1) becomes 0 and year -5 becomes -4.
    // Years are padded to four digits: "0000", "-0004", while 12345 stays "12345".
    const int year = date.year() < 0 ? date.year() + 1 : date.year();
    return QStringLiteral("%1%2-%3-%4T%5Z")
        .arg(year < 0 ? QStringLiteral("-") : QString(),
             QStringLiteral("%1").arg(std::abs(year), 4, 10, QChar(u'0')),
             QStringLiteral("%1").arg(date.month(), 2, 10, QChar(u'0')),
             QStringLiteral("%1").arg(date.day(), 2, 10, QChar(u'0')),
             when.time().toString(QStringLiteral("HH:mm:ss.zzz")));
}

QString scalar(const PlistValue &value)
{
    switch (value.type()) {
    case PlistValue::Type::Null: return QStringLiteral("null");
    case PlistValue::Type::Boolean:
        return value.toBool() ? QStringLiteral("boolean YES") : QStringLiteral("boolean NO");
    case PlistValue::Type::Integer: {
        const PlistValue::Integer i = value.integerValue();
        // Unsigned integers print their bits as they are; other integers read the bits as a signed
        // 64-bit value.
        if (i.isUnsigned)
            return QStringLiteral("unsigned integer %1").arg(i.bits);
        return QStringLiteral("integer %1").arg(qint64(i.bits));
    }
    case PlistValue::Type::Real:
        return (value.isSinglePrecision() ? QStringLiteral("real (float) ") : QStringLiteral("real ")) +
               realText(value.toDouble());
    case PlistValue::Type::String: return QStringLiteral("string ") + quoted(value.toString());
    case PlistValue::Type::Date: {
        const QDateTime when = value.toDateTime();
        const QString text = when.isValid() ? dateText(when) : QStringLiteral("out of range");
        // The seconds since 2001 are printed even when the date is out of range, with three
        // decimals.
        return QStringLiteral("date %1 (%2 s since 2001)").arg(text).arg(value.toDate(), 0, 'f', 3);
    }
    case PlistValue::Type::Data: {
        const QByteArray bytes = value.toData();
        QString text = QStringLiteral("data (%1 bytes) <%2")
                           .arg(bytes.size())
                           .arg(QString::fromLatin1(bytes.left(MaxDataBytesShown).toHex()));
        // Example: 40 bytes print as "data (40 bytes) <" followed by the first 32 bytes in 64 hex
        // digits, then "...>".
        if (bytes.size() > MaxDataBytesShown)
            text += QStringLiteral("...");
        return text + u'>';
    }
    case PlistValue::Type::Uid: return QStringLiteral("uid %1").arg(value.toUid());
    case PlistValue::Type::Array:
    case PlistValue::Type::Dictionary: break;
    }
    // Arrays and dictionaries give an empty text; printValue hands them on before it calls this.
    return {};
}

// A container's identity: copies of a value share their container, and so do the places a
// binary file refers to one object from.
const void *identity(const PlistValue &value)
{
    if (value.isArray())
        return &value.toArray();
    if (value.isDictionary())
        return &value.toDictionary();
    // Scalars have no identity, so they are never marked as shared and are printed in full
    // wherever they occur.
    return nullptr;
}

qsizetype sizeOf(const PlistValue &value)
{
    // Called only after identity() has found an array or dictionary.
    return value.isArray() ? value.toArray().size() : value.toDictionary().size();
}

// The non-empty containers met more than once below root, each looked into once.
QHash<const void *, int> sharedContainers(const PlistValue &root)
{
    QHash<const void *, int> seen;
    std::vector<const PlistValue *> pending{&root};
    while (!pending.empty()) {
        const PlistValue *value = pending.back();
        pending.pop_back();
        const void *id = identity(*value);
        // A container is looked into only the first time it is met, so one that is reached many
        // times, or through a cycle, is walked once. Empty containers are skipped because printing
        // them again costs a single line. Example: a root array that holds dictionary D twice
        // counts D as 2, so D becomes shared.
        if (!id || sizeOf(*value) == 0 || ++seen[id] > 1)
            continue;
        if (value->isArray()) {
            for (const PlistValue &child : value->toArray())
                pending.push_back(&child);
        } else {
            for (const PlistDictionary::Entry &entry : value->toDictionary())
                pending.push_back(&entry.second);
        }
    }
    QHash<const void *, int> shared;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        if (it.value() > 1)
            shared.insert(it.key(), 0);
    }
    return shared;
}

// Hands the text to the sink in pieces of about 64 KiB.
class Output
{
public:
    explicit Output(const Sink &sink)
        : m_sink(sink)
    { }
    // Sends whatever is still buffered to the sink when the printer goes away.
    ~Output() { flush(); }

    void add(const QString &text)
    {
        m_buffer += text;
        // The buffer is handed on once it holds 65536 UTF-16 units, so a piece may be longer by up
        // to one added text.
        if (m_buffer.size() >= (1 << 16))
            flush();
    }
    void flush()
    {
        if (!m_buffer.isEmpty())
            m_sink(m_buffer);
        m_buffer.clear();
    }

private:
    // A reference: the sink must outlive the Output.
    const Sink &m_sink;
    QString m_buffer;
};

// Prints with a stack of its own rather than by recursion, so no nesting runs out of stack.
class Printer
{
public:
    // objects is null for a plain value; only archive printing reads m_objects.
    Printer(const Sink &sink, const PlistValue &root, const PlistArray *objects = nullptr)
        : m_out(sink)
        , m_objects(objects)
        , m_shared(sharedContainers(root))
    { }

    void printValue(const PlistValue &value)
    {
        printValue(value, 0);
        // Writes the root's line and, for a non-empty container, pushes its frame; run then prints
        // the children.
        run();
    }

    void printArchive(const PlistValue &top)
    {
        // Counting has to come first, so that the first place an object appears can already be
        // marked as shared.
        countReferences(top.toDictionary());
        // "$top" is walked as fields at depth 1, and each entry is followed as a reference. The
        // frame has no object, so its end clears nothing in m_open.
        m_stack.push_back(Frame{Frame::Fields, top, {}, {}, 0, 1, true, false, std::nullopt});
        run();
    }

    void add(const QString &text) { m_out.add(text); }

private:
    struct Frame
    {
        // Array and Fields walk the holder's own children. Keyed pairs keys[i] with values[i], and
        // List walks values alone.
        enum Kind { Array, Fields, Keyed, List } kind;
        PlistValue holder; // the container or object whose children these are
        PlistArray keys;   // Keyed: the key references
        PlistArray values; // Keyed, List: the value references
        // The index of the next child to print, or of the next entry to skip.
        qsizetype next;
        int depth;                           // of the children
        bool references;                     // the children are archive references to follow
        bool skipClass;                      // an archived object's "$class" is shown as its name instead
        std::optional<std::uint64_t> object; // the archived object being shown
    };

    void run();
    void printValue(const PlistValue &value, int depth, const QString &mark = {});
    void printReference(const PlistValue &ref, int depth);
    void printObject(std::uint64_t uid, int depth, const QString &mark);
    QString keyText(const PlistValue &ref) const;
    QString className(const PlistDictionary &object) const;
    void countReferences(const PlistDictionary &top);
    void count(const PlistValue &ref, QHash<std::uint64_t, int> &seen) const;

    static std::optional<std::uint64_t> uidOf(const PlistValue &value)
    {
        if (value.isUid())
            return value.toUid();
        // XML archives spell a reference as a dictionary with the single key "CF$UID".
        if (value.isDictionary() && value.toDictionary().size() == 1) {
            const PlistValue *n = value.toDictionary().find(QStringLiteral("CF$UID"));
            if (n && n->isInteger())
                return n->toUInt64();
        }
        return std::nullopt;
    }
    const PlistValue *object(std::optional<std::uint64_t> uid) const
    {
        return uid && *uid < std::uint64_t(m_objects->size()) ? &m_objects->at(qsizetype(*uid)) : nullptr;
    }
    static bool isClassObject(const PlistValue &object)
    {
        return object.isDictionary() && object.toDictionary().contains(QStringLiteral("$class"));
    }

    Output m_out;
    const PlistArray *m_objects;
    QHash<const void *, int> m_shared; // container -> its number once shown, 0 before
    int m_sharedShown = 0;
    QHash<std::uint64_t, bool> m_sharedObjects; // archived object -> whether it was shown
    QSet<std::uint64_t> m_open;                 // archived objects being shown
    std::vector<Frame> m_stack;
};

void Printer::run()
{
    while (!m_stack.empty()) {
        Frame &frame = m_stack.back();
        // Keyed and List frames count their values, so keys past the end of values are never
        // shown.
        const qsizetype size = frame.kind == Frame::Array    ? frame.holder.toArray().size()
                               : frame.kind == Frame::Fields ? frame.holder.toDictionary().size()
                                                             : frame.values.size();
        if (frame.skipClass && frame.next < size &&
            frame.holder.toDictionary().entries()[size_t(frame.next)].first == QStringLiteral("$class")) {
            // Skips the "$class" entry, whose name the object's header line already shows.
            ++frame.next;
            continue;
        }
        if (frame.next >= size) {
            // The object is no longer being shown, so a later reference to it is not taken for a
            // cycle.
            if (frame.object)
                m_open.remove(*frame.object);
            m_stack.pop_back();
            continue;
        }
        // Advancing before printing lets the frame resume at the following child after any frames
        // pushed for this one are done.
        const qsizetype i = frame.next++;
        PlistValue child;
        QString label;
        switch (frame.kind) {
        case Frame::Array:
            child = frame.holder.toArray().at(i);
            label = QStringLiteral("[%1] ").arg(i);
            break;
        case Frame::Fields: {
            const PlistDictionary::Entry &entry = frame.holder.toDictionary().entries()[size_t(i)];
            child = entry.second;
            label = quoted(entry.first) + QStringLiteral(": ");
            break;
        }
        case Frame::Keyed:
            child = frame.values.at(i);
            // When there are fewer keys than values, the extra values are labelled "<bad key>".
            label = (i < frame.keys.size() ? keyText(frame.keys.at(i)) : QStringLiteral("<bad key>")) +
                    QStringLiteral(": ");
            break;
        case Frame::List:
            child = frame.values.at(i);
            label = QStringLiteral("[%1] ").arg(i);
            break;
        }
        const int depth = frame.depth;
        const bool references = frame.references;
        // frame is not used below: printing may push a frame, which moves the stack.
        m_out.add(indent(depth) + label);
        if (references)
            printReference(child, depth);
        else
            printValue(child, depth);
    }
}

// Writes the rest of the line for value; a container's children follow from its frame.
void Printer::printValue(const PlistValue &value, int depth, const QString &mark)
{
    const void *id = identity(value);
    if (!id) {
        m_out.add(scalar(value) + u'\n');
        return;
    }
    QString marks = mark;
    // The first place a shared container is printed gives it the next number, counting from 1 in
    // print order; every later place prints one line that points back to it. Example: D first
    // prints with "<shared #1>", later as "<shared #1, shown above>".
    if (const auto it = m_shared.find(id); it != m_shared.end()) {
        if (*it > 0) {
            m_out.add(QStringLiteral("<shared #%1, shown above>\n").arg(*it));
            return;
        }
        *it = ++m_sharedShown;
        marks += QStringLiteral(" <shared #%1>").arg(*it);
    }
    const bool isArray = value.isArray();
    m_out.add(
        (isArray ? QStringLiteral("array (%1)") : QStringLiteral("dictionary (%1)")).arg(sizeOf(value)) %
        marks % u'\n');
    // An empty container prints only its header line with "(0)"; no frame is pushed.
    if (sizeOf(value) > 0)
        m_stack.push_back(Frame{
            isArray ? Frame::Array : Frame::Fields, value, {}, {}, 0, depth + 1, false, false, std::nullopt});
}

void Printer::printReference(const PlistValue &ref, int depth)
{
    const std::optional<std::uint64_t> uid = uidOf(ref);
    if (!uid) {
        // Numbers, booleans and raw bytes are stored inline in the object's dictionary.
        printValue(ref, depth);
        return;
    }
    // Reference 0 stands for nil.
    if (*uid == 0) {
        m_out.add(QStringLiteral("nil\n"));
        return;
    }
    const PlistValue *target = object(uid);
    // object() gives null when the number is not below the count of "$objects".
    if (!target) {
        m_out.add(QStringLiteral("<reference %1 lies outside the archive's %2 objects>\n")
                      .arg(*uid)
                      .arg(m_objects->size()));
        return;
    }
    // Strings and numbers are shown wherever they are used; only containers are referred to.
    if (!identity(*target)) {
        printValue(*target, depth);
        return;
    }
    // m_open holds the objects whose frames are still on the stack, so a reference back to one of
    // them prints this line instead of looping.
    if (m_open.contains(*uid)) {
        m_out.add(QStringLiteral("<object %1 again: a reference cycle>\n").arg(*uid));
        return;
    }
    QString mark;
    // Only objects that countReferences found more than once are in m_sharedObjects. The first
    // reference to one adds "<object N>" to its line, and the later ones point back to it.
    if (const auto it = m_sharedObjects.find(*uid); it != m_sharedObjects.end()) {
        if (*it) {
            m_out.add(QStringLiteral("<object %1, shown above>\n").arg(*uid));
            return;
        }
        mark = QStringLiteral(" <object %1>").arg(*uid);
    }
    if (depth > MaxReferenceDepth) {
        m_out.add(QStringLiteral("<object %1 not shown: it lies deeper than %2 levels, the most a property "
                                 "list may nest>\n")
                      .arg(*uid)
                      .arg(MaxReferenceDepth));
        return;
    }
    // The object is marked as shown only after the depth check, so a reference that was too deep
    // leaves it to be shown in full at a shallower place.
    if (!mark.isEmpty())
        m_sharedObjects[*uid] = true;
    printObject(*uid, depth, mark);
}

void Printer::printObject(std::uint64_t uid, int depth, const QString &mark)
{
    const PlistValue &object = m_objects->at(qsizetype(uid));
    // An object without "$class" prints as a plain value. A container frame from printValue
    // follows no references, so its children print as they are stored, UIDs as "uid N".
    if (!isClassObject(object)) {
        printValue(object, depth, mark);
        return;
    }
    const PlistDictionary &dict = object.toDictionary();
    const QString name = className(dict);
    const QString shownName = name.isEmpty() ? QStringLiteral("<unknown class>") : name;
    const PlistArray values = dict.value(QStringLiteral("NS.objects")).toArray();

    if (dict.contains(QStringLiteral("NS.keys")) || dict.contains(QStringLiteral("NS.objects"))) {
        const bool keyed = dict.contains(QStringLiteral("NS.keys"));
        m_out.add(QStringLiteral("%1 (%2)").arg(shownName).arg(values.size()) % mark % u'\n');
        // A collection's children are the "NS.objects" references, paired with "NS.keys" when that
        // key exists. The frame is pushed even with no values, so that its removal at the end
        // clears the object from m_open.
        m_stack.push_back(Frame{keyed ? Frame::Keyed : Frame::List, object,
                                keyed ? dict.value(QStringLiteral("NS.keys")).toArray() : PlistArray(),
                                values, 0, depth + 1, true, false, uid});
        m_open.insert(uid);
        return;
    }
    if (dict.contains(QStringLiteral("NS.time"))) {
        // A date object becomes a single line: "NS.time" is read as seconds since 2001.
        m_out.add(shownName % u' ' %
                  scalar(PlistValue::date(dict.value(QStringLiteral("NS.time")).toDouble())) % mark % u'\n');
        return;
    }
    m_out.add(shownName % mark % u'\n');
    // Any other archived object shows its fields, each followed as a reference, with "$class"
    // skipped.
    m_stack.push_back(Frame{Frame::Fields, object, {}, {}, 0, depth + 1, true, true, uid});
    m_open.insert(uid);
}

// A key of an archived dictionary is a reference to a string most of the time; it may also be a
// string object of a class of its own (a mutable string), a number or anything else.
QString Printer::keyText(const PlistValue &ref) const
{
    const std::optional<std::uint64_t> uid = uidOf(ref);
    // A key stored inline, with no reference, is printed as its own value.
    if (!uid)
        return ref.isString() ? quoted(ref.toString()) : scalar(ref);
    const PlistValue *key = object(uid);
    if (!key)
        return QStringLiteral("<bad key>");
    if (key->isString())
        return quoted(key->toString());
    if (isClassObject(*key)) {
        const QString name = className(key->toDictionary());
        const PlistValue text = key->toDictionary().value(QStringLiteral("NS.string"));
        if (text.isString())
            return (name.isEmpty() ? QStringLiteral("<unknown class>") : name) % u' ' %
                   quoted(text.toString());
        return QStringLiteral("<%1, object %2>")
            .arg(name.isEmpty() ? QStringLiteral("unknown class") : name)
            .arg(*uid);
    }
    if (identity(*key))
        return QStringLiteral("<%1, object %2>")
            .arg(key->isArray() ? QStringLiteral("array") : QStringLiteral("dictionary"))
            .arg(*uid);
    return scalar(*key);
}

QString Printer::className(const PlistDictionary &object) const
{
    // Follows the "$class" reference to the class object and reads its "$classname". A missing or
    // bad reference gives an empty name, which callers show as "<unknown class>".
    const PlistValue *theClass = this->object(uidOf(object.value(QStringLiteral("$class"))));
    return theClass ? theClass->toDictionary().value(QStringLiteral("$classname")).toString() : QString();
}

void Printer::count(const PlistValue &ref, QHash<std::uint64_t, int> &seen) const
{
    const std::optional<std::uint64_t> uid = uidOf(ref);
    // Nil and references outside "$objects" are not counted.
    if (object(uid) && *uid != 0)
        ++seen[*uid];
}

// Which archived objects more than one followed reference leads to, counted over "$top" and
// every object (whether reached or not, so an unreached one may mark an object needlessly).
void Printer::countReferences(const PlistDictionary &top)
{
    QHash<std::uint64_t, int> seen;
    for (const PlistDictionary::Entry &entry : top)
        count(entry.second, seen);
    // The counting mirrors what printing follows: for collections only the "NS.objects" values,
    // never the keys, which keyText shows without following them. Date objects contribute nothing,
    // and other class objects contribute every field but "$class". Objects without "$class" are
    // skipped, because their children are not followed.
    for (const PlistValue &object : *m_objects) {
        if (!isClassObject(object))
            continue;
        const PlistDictionary &dict = object.toDictionary();
        if (dict.contains(QStringLiteral("NS.keys")) || dict.contains(QStringLiteral("NS.objects"))) {
            for (const PlistValue &ref : dict.value(QStringLiteral("NS.objects")).toArray())
                count(ref, seen);
        } else if (!dict.contains(QStringLiteral("NS.time"))) {
            for (const PlistDictionary::Entry &entry : dict) {
                if (entry.first != QStringLiteral("$class"))
                    count(entry.second, seen);
            }
        }
    }
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        if (it.value() > 1)
            m_sharedObjects.insert(it.key(), false);
    }
}

} // namespace

void print(const PlistValue &value, const Sink &sink)
{
    // The temporary printer is destroyed at the end of this statement, and its Output then flushes
    // the rest of the text.
    Printer(sink, value).printValue(value);
}

bool isKeyedArchive(const PlistValue &value)
{
    const PlistDictionary &top = value.toDictionary();
    // An archive is recognised only by all three keys having these types.
    return top.value(QStringLiteral("$archiver")).isString() &&
           top.value(QStringLiteral("$objects")).isArray() &&
           top.value(QStringLiteral("$top")).isDictionary();
}

void printKeyedArchive(const PlistValue &archive, const Sink &sink)
{
    const PlistDictionary &top = archive.toDictionary();
    // Holding "$objects" in a local keeps the array that the printer points into alive; the
    // printer is destroyed first and flushes while the array still exists.
    const PlistValue objects = top.value(QStringLiteral("$objects"));
    Printer printer(sink, archive, &objects.toArray());
    printer.add(QStringLiteral("keyed archive (%1, version %2)\n")
                    .arg(top.value(QStringLiteral("$archiver")).toString())
                    .arg(top.value(QStringLiteral("$version")).toInt64()));
    // The header line is already buffered, so it comes before the tree.
    printer.printArchive(top.value(QStringLiteral("$top")));
}

} // namespace PlistPrinter
