/*
 * Turns archive bytes, a file or a value tree into the root object and its graph, failing with the
 * first error found and never crashing. Bytes with a binary header are checked whole and then read
 * in place; anything else is parsed into a value tree. Both constructors wrap the input in an
 * UnarchiveSource and call open(), which checks the layout and sizes one State and one slot per
 * UID. Every decode...() call looks up its key with stored(); references go through
 * decodeReference(), decodeFresh() and keep(). Those three track each UID as Fresh, Seen,
 * Decoding, Done or Taken, and keep() puts what is kept in m_decoded at m_slot[uid] - 1.
 */
#include "KeyedUnarchiver.h"

#include "BinaryPlist.h"
#include "KeyedArchiveObjects.h"
#include "Plist.h"
#include "UnarchiveSource.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {

// Texts a person reads, in an error message or the log.
struct KeyedUnarchiverText
{
    // Gives the struct a static tr() under the "KeyedUnarchiver" context, so every message here is
    // translated under that one context.
    Q_DECLARE_TR_FUNCTIONS(KeyedUnarchiver)
};

} // namespace

namespace {

// A reference to the shared key, so lookups in plainScalar() use one string and build no new one
// each time.
const QString &TimeKey = KeyedArchiveObjects::TimeKey;

// A function-local static, built once on first use, which each failure path copies out as its
// neutral answer.
const ArchiveObject &nullObject()
{
    static const ArchiveObject null;
    return null;
}

// Checks for "root" first, so a missing root gets its own message rather than coming back as a
// null object. The check is skipped after a failure, so open()'s layout error is the one reported.
Result<ArchiveObject> unarchiveWith(KeyedUnarchiver &unarchiver)
{
    const QString rootKey = QStringLiteral("root");
    if (!unarchiver.hasFailed() && !unarchiver.containsValue(rootKey))
        return Error{KeyedUnarchiverText::tr("The archive has no root object.")};
    ArchiveObject root = unarchiver.decodeObject(rootKey);
    if (unarchiver.hasFailed())
        return Error{unarchiver.error()};
    return root;
}

// Binary archives are checked whole first, as the binary reader checks them, so that damage
// anywhere in the file is refused whether or not decoding would reach it; decoding then reads the
// objects where they lie.
Result<ArchiveObject> unarchiveBinary(const QByteArray &bytes, const ArchiveClassRegistry &registry,
                                      const QString &prefix = {})
{
    // open() reads the binary layout and check() walks the whole file; prefix is empty for bytes
    // and names the file for unarchiveFile().
    BinaryPlistView view(bytes);
    if (!view.open() || !view.check())
        return Error{prefix + view.error()};
    KeyedUnarchiver unarchiver(view, registry);
    return unarchiveWith(unarchiver);
}

} // namespace

Result<ArchiveObject> KeyedUnarchiver::unarchive(const PlistValue &archive,
                                                 const ArchiveClassRegistry &registry)
{
    KeyedUnarchiver unarchiver(archive, registry);
    return unarchiveWith(unarchiver);
}

Result<ArchiveObject> KeyedUnarchiver::unarchive(const QByteArray &bytes,
                                                 const ArchiveClassRegistry &registry)
{
    // Only the binary header sends bytes to the in-place reader; anything else must parse through
    // Plist::read().
    if (BinaryPlist::hasHeader(bytes))
        return unarchiveBinary(bytes, registry);
    const Result<PlistValue> plist = Plist::read(bytes);
    if (!plist)
        return Error{plist.error()};
    return unarchive(*plist, registry);
}

// Only read and parse failures carry the file-name prefix; errors found while decoding the objects
// themselves do not.
Result<ArchiveObject> KeyedUnarchiver::unarchiveFile(const QString &path,
                                                     const ArchiveClassRegistry &registry)
{
    const Result<QByteArray> bytes = Plist::readFileBytes(path);
    if (!bytes)
        return Error{bytes.error()};
    if (BinaryPlist::hasHeader(*bytes))
        return unarchiveBinary(*bytes, registry, Plist::unreadableFileMessage(path));
    const Result<PlistValue> plist = Plist::read(*bytes);
    if (!plist)
        return Error{Plist::unreadableFileMessage(path) + plist.error()};
    return unarchive(*plist, registry);
}

KeyedUnarchiver::KeyedUnarchiver(const PlistValue &archive, const ArchiveClassRegistry &registry)
    : m_registry(registry)
{
    // The source is handed m_error, the same slot that failWithError() fills.
    m_source = std::make_unique<TreeUnarchiveSource>(archive, m_error);
    open();
}

KeyedUnarchiver::KeyedUnarchiver(const BinaryPlistView &archive, const ArchiveClassRegistry &registry)
    : m_registry(registry)
{
    m_source = std::make_unique<BinaryUnarchiveSource>(archive, m_error);
    open();
}

KeyedUnarchiver::~KeyedUnarchiver() = default;

// Each step needs the one before: the root must be a dictionary, "$archiver" must be exactly
// "NSKeyedArchiver", and "$objects" must be an array that the source adopts before "$top" is
// looked up. m_hasKeys is set only when every step passed. After any failure, stored() finds no
// key, so each decoding call answers its neutral value.
void KeyedUnarchiver::open()
{
    const Node root = m_source->root();
    const PlistValue::Type rootType = typeOf(root);
    // typeOf() answers Null when the source fails, so the failure is checked before the type is
    // judged.
    if (hasFailed())
        return;
    if (rootType != PlistValue::Type::Dictionary) {
        failWithError(
            KeyedUnarchiverText::tr("The file is not a keyed archive: it holds %1 where a dictionary "
                                    "belongs.")
                .arg(typeName(rootType)));
        return;
    }
    Node node = 0;
    bool found = false;
    // A false return is a read failure the source has already recorded, so no second message is
    // added.
    if (!m_source->find(root, QStringLiteral("$archiver"), node, found))
        return;
    if (!found || typeOf(node) != PlistValue::Type::String) {
        failWithError(
            KeyedUnarchiverText::tr("The file is not a keyed archive: it does not name its archiver."));
        return;
    }
    const QString archiver = valueOf(node).toString();
    if (archiver != QStringLiteral("NSKeyedArchiver")) {
        failWithError(
            KeyedUnarchiverText::tr("The file is not a keyed archive of a known kind: its archiver is "
                                    "“%1” rather than “NSKeyedArchiver”.")
                .arg(archiver));
        return;
    }
    if (!m_source->find(root, QStringLiteral("$objects"), node, found))
        return;
    if (!found || typeOf(node) != PlistValue::Type::Array) {
        failWithError(KeyedUnarchiverText::tr("The archive is damaged: its list of objects (“$objects”) is "
                                              "missing or not an array."));
        return;
    }
    if (!m_source->useObjects(node))
        return;
    if (!m_source->find(root, QStringLiteral("$top"), node, found))
        return;
    if (!found || typeOf(node) != PlistValue::Type::Dictionary) {
        failWithError(
            KeyedUnarchiverText::tr("The archive is damaged: its top level (“$top”) is missing or not "
                                    "a dictionary."));
        return;
    }
    // Catches a failure the source recorded without a false return.
    if (hasFailed())
        return;
    m_keys = node;
    m_hasKeys = true;
    // Indexed directly by UID, with UID 0 ("$null") counted among the objects.
    m_state.assign(size_t(m_source->objectCount()), State::Fresh);
    m_slot.assign(size_t(m_source->objectCount()), 0);
}

bool KeyedUnarchiver::containsValue(const QString &key) const
{
    Node node = 0;
    return stored(key, node);
}

ArchiveObject KeyedUnarchiver::decodeObject(const QString &key)
{
    return decodeObjectReference(key);
}

// The value under key must be a UID. An inline value is the wrong type, and UID 0 decodes to the
// null object.
ArchiveObject KeyedUnarchiver::decodeObjectReference(const QString &key)
{
    Node node = 0;
    if (!stored(key, node) || hasFailed())
        return nullObject();
    const std::optional<std::uint64_t> reference = referenceOf(node);
    if (hasFailed())
        return nullObject();
    if (!reference) {
        failWithError(wrongTypeMessage(key, KeyedUnarchiverText::tr("a reference to an object")));
        return nullObject();
    }
    return decodeReference(*reference);
}

PlistValue KeyedUnarchiver::decodePlist(const QString &key)
{
    const ArchiveObject object = decodeObjectReference(key);
    if (!object.isPlain()) {
        failWithError(wrongTypeMessage(key, KeyedUnarchiverText::tr("made of plain values")));
        return {};
    }
    return object.toPlist();
}

PlistDictionary KeyedUnarchiver::decodeDictionary(const QString &key)
{
    // A record's data dictionary is most often its own: then it is decoded and handed over without
    // being kept, rather than kept and copied. Should the archive refer to it again, it is decoded
    // once more (see decodeReference()).
    Node node = 0;
    const std::optional<std::uint64_t> uid =
        stored(key, node) && !hasFailed() ? referenceOf(node) : std::optional<std::uint64_t>();
    // Only a nonzero UID in range qualifies. Done objects are answered kept by decodePlist()
    // below, and Seen ones are scalars, not dictionaries.
    if (uid && *uid != 0 && *uid < m_state.size() && !hasFailed()) {
        const State state = m_state[*uid];
        if (state == State::Fresh || state == State::Taken) {
            ArchiveObject object = decodeFresh(*uid);
            const PlistValue *plain = object.asValue();
            // A shared container or a failure is not handed over. keep() stores it, so
            // decodePlist() below finds it Done and does not decode it twice.
            if (!hasFailed() && plain && plain->isDictionary() && !plain->isSharedContainer()) {
                // Taken lets a later reference decode it again through decodeFresh() rather than
                // find it missing.
                m_state[*uid] = State::Taken;
                return object.takeValue().takeDictionary();
            }
            keep(*uid, std::move(object));
        }
    }
    const PlistValue value = decodePlist(key);
    // Null passes and becomes an empty dictionary through toDictionary().
    if (!value.isNull() && !value.isDictionary())
        failWithError(wrongTypeMessage(key, KeyedUnarchiverText::tr("a dictionary")));
    return value.toDictionary();
}

QByteArray KeyedUnarchiver::decodeBytes(const QString &key)
{
    Node node = 0;
    if (!stored(key, node) || hasFailed())
        return {};
    // encodeBytes() writes the data inline in the keys, so that form is tried first.
    if (typeOf(node) == PlistValue::Type::Data)
        return valueOf(node).toData();
    if (referenceOf(node)) {
        const ArchiveObject object = decodeObjectReference(key);
        // A null reference answers empty bytes without failing; any other object must be data.
        if (object.isNull() || object.toPlist().isData())
            return object.toPlist().toData();
    }
    failWithError(wrongTypeMessage(key, KeyedUnarchiverText::tr("data")));
    return {};
}

int KeyedUnarchiver::decodeInt(const QString &key)
{
    const qint64 value = decodeInt64(key);
    // For example, 3000000000 is out of range and fails. The 0 that decodeInt64() answers for an
    // absent key or its own failure is in range, so it adds no message.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        failWithError(wrongTypeMessage(key, KeyedUnarchiverText::tr("a 32-bit integer")));
        return 0;
    }
    return int(value);
}

qint64 KeyedUnarchiver::decodeInt64(const QString &key)
{
    Node node = 0;
    if (!stored(key, node) || hasFailed())
        return 0;
    const PlistValue value = valueOf(node);
    if (!value.isNumber()) {
        failWithError(wrongTypeMessage(key, KeyedUnarchiverText::tr("a number")));
        return 0;
    }
    const PlistValue::Integer integer = value.integerValue();
    // An unsigned value above the signed maximum, such as 2^63, is refused rather than wrapping to
    // a negative qint64.
    if (value.isInteger() && integer.isUnsigned &&
        integer.bits > std::uint64_t(std::numeric_limits<qint64>::max())) {
        failWithError(wrongTypeMessage(key, KeyedUnarchiverText::tr("a 64-bit signed integer")));
        return 0;
    }
    return value.toInt64();
}

bool KeyedUnarchiver::decodeBool(const QString &key)
{
    Node node = 0;
    if (!stored(key, node) || hasFailed())
        return false;
    const PlistValue value = valueOf(node);
    if (!value.isNumber()) {
        failWithError(wrongTypeMessage(key, KeyedUnarchiverText::tr("a boolean")));
        return false;
    }
    return value.toBool();
}

double KeyedUnarchiver::decodeDouble(const QString &key)
{
    Node node = 0;
    if (!stored(key, node) || hasFailed())
        return 0;
    const PlistValue value = valueOf(node);
    if (!value.isNumber()) {
        failWithError(wrongTypeMessage(key, KeyedUnarchiverText::tr("a number")));
        return 0;
    }
    return value.toDouble();
}

void KeyedUnarchiver::failWithError(const QString &message)
{
    // Later messages are dropped, so the reported error is the earliest cause and not a
    // consequence of it.
    if (!m_error)
        m_error = message;
}

bool KeyedUnarchiver::stored(const QString &key, Node &node) const
{
    // False until open() succeeded, so no key is found in an archive whose layout failed.
    if (!m_hasKeys)
        return false;
    bool found = false;
    // The archiver escapes coder keys that begin with "$" with another "$".
    const bool ok = key.startsWith(QLatin1Char('$'))
                        ? m_source->find(m_keys, QLatin1Char('$') + key, node, found)
                        : m_source->find(m_keys, key, node, found);
    // A read failure counts as not found; callers tell the two apart with hasFailed().
    return ok && found;
}

// Each of these three wrappers answers a neutral default when the source cannot read the node: no
// UID, a null value or the Null type.
std::optional<std::uint64_t> KeyedUnarchiver::referenceOf(Node node) const
{
    std::optional<std::uint64_t> uid;
    m_source->reference(node, uid);
    return uid;
}

PlistValue KeyedUnarchiver::valueOf(Node node) const
{
    PlistValue value;
    m_source->value(node, value);
    return value;
}

PlistValue::Type KeyedUnarchiver::typeOf(Node node) const
{
    PlistValue::Type type = PlistValue::Type::Null;
    m_source->type(node, type);
    return type;
}

ArchiveObject KeyedUnarchiver::decodeReference(std::uint64_t uid)
{
    // UID 0 is "$null", so it decodes to the null object without a lookup.
    if (hasFailed() || uid == 0)
        return nullObject();
    if (uid >= m_state.size()) {
        failWithError(
            KeyedUnarchiverText::tr("The archive is damaged: it refers to object %1, but holds only %2 "
                                    "objects.")
                .arg(uid)
                .arg(m_state.size()));
        return nullObject();
    }
    switch (m_state[uid]) {
    // Kept objects are answered from m_decoded, so every reference to them gives the same object.
    case State::Done: return m_decoded[m_slot[uid] - 1];
    // The object is still on the decoding path, so it refers to itself: for example, object 5's
    // keys hold a UID of 5.
    case State::Decoding:
        failWithError(
            KeyedUnarchiverText::tr("The archive refers to object %1 while decoding it (a reference cycle).")
                .arg(uid));
        return nullObject();
    case State::Fresh:
    case State::Seen:
    // Fresh, Seen and Taken objects are decoded now; keep() then decides whether the result is
    // stored.
    case State::Taken: break;
    }
    return keep(uid, decodeFresh(uid));
}

bool KeyedUnarchiver::plainScalar(std::uint64_t uid, PlistValue &value)
{
    // At the limit of depth decodeReference() says what is wrong.
    if (hasFailed() || m_depth >= MaxDepth || uid == 0 || uid >= m_state.size() ||
        (m_state[uid] != State::Fresh && m_state[uid] != State::Seen))
        return false;
    // Strings are not among these types, so they always go through decodeReference(). m_state is
    // left unchanged, so nothing read here is kept.
    const Node node = m_source->object(uid);
    switch (typeOf(node)) {
    case PlistValue::Type::Boolean:
    case PlistValue::Type::Integer:
    case PlistValue::Type::Real:
    case PlistValue::Type::Date:
    case PlistValue::Type::Data: return m_source->scalar(node, value);
    case PlistValue::Type::Dictionary: {
        // Dates are archived as NSDate objects, three to an item of the database.
        const ClassDecoder *decoder = classDecoder(uid, node);
        // Only a class description decoded as a date qualifies; any other dictionary is a record
        // or a container.
        if (!decoder || decoder->kind != ClassDecoder::Kind::Date)
            return false;
        Node time = 0;
        bool found = false;
        if (!m_source->find(node, TimeKey, time, found) || !found)
            return false;
        const PlistValue::Type type = typeOf(time);
        if (type != PlistValue::Type::Integer && type != PlistValue::Type::Real)
            return false;
        PlistValue number;
        if (!m_source->scalar(time, number))
            return false;
        // Whether the time was stored as an integer or a real, it becomes a date from its seconds
        // as a double.
        value = PlistValue::date(number.toDouble());
        return true;
    }
    default: return false;
    }
}

ArchiveObject KeyedUnarchiver::decodeFresh(std::uint64_t uid)
{
    // Everything a taken object refers to was decoded with it, so decoding it again gives an
    // equal value, and finds no cycle, nothing new to decode and no limit of depth, just as
    // answering the decoded object would.
    const State before = m_state[uid];
    // Only Fresh and Seen decodings count toward depth. With MaxDepth at 512, the 513th nested
    // fresh object fails, because m_depth is already 512 when it starts.
    const bool counts = before == State::Fresh || before == State::Seen;
    if (counts && m_depth >= MaxDepth) {
        failWithError(KeyedUnarchiverText::tr("The archive is damaged: its objects nest more than %1 deep.")
                          .arg(MaxDepth));
        return {};
    }
    // Decoding makes a nested reference back to this UID report a cycle. The state is restored
    // afterwards so keep() can judge from it.
    m_state[uid] = State::Decoding;
    m_depth += counts ? 1 : 0;
    ArchiveObject object = decodeStoredObject(uid);
    m_depth -= counts ? 1 : 0;
    m_state[uid] = before;
    return object;
}

ArchiveObject KeyedUnarchiver::keep(std::uint64_t uid, ArchiveObject object)
{
    // On failure nothing is stored, and the UID keeps the state decodeFresh() restored.
    if (hasFailed())
        return {};
    // Records and containers are kept, so that every reference gives the same one; plain scalars
    // once they are met the second time.
    const bool scalar = object.isNull() || (object.isValue() && !object.asValue()->isArray() &&
                                            !object.asValue()->isDictionary());
    // The first meeting of a scalar only marks it Seen and returns it unstored. The second meeting
    // finds it Seen and stores it below.
    if (scalar && m_state[uid] == State::Fresh) {
        m_state[uid] = State::Seen;
        return object;
    }
    m_state[uid] = State::Done;
    // Slots start at 1, so 0 means none: the first kept object gets slot 1 and lies at
    // m_decoded[0]. A UID that already has a slot reuses it, so m_decoded grows by at most one
    // entry per UID.
    if (m_slot[uid] == 0) {
        m_decoded.push_back(std::move(object));
        m_slot[uid] = quint32(m_decoded.size());
    } else {
        m_decoded[m_slot[uid] - 1] = std::move(object);
    }
    return m_decoded[m_slot[uid] - 1];
}

QString KeyedUnarchiver::typeName(PlistValue::Type type)
{
    switch (type) {
    case PlistValue::Type::Null: return KeyedUnarchiverText::tr("nothing");
    case PlistValue::Type::Boolean: return KeyedUnarchiverText::tr("a boolean");
    case PlistValue::Type::Integer: return KeyedUnarchiverText::tr("an integer");
    case PlistValue::Type::Real: return KeyedUnarchiverText::tr("a real number");
    case PlistValue::Type::String: return KeyedUnarchiverText::tr("a string");
    case PlistValue::Type::Date: return KeyedUnarchiverText::tr("a date");
    case PlistValue::Type::Data: return KeyedUnarchiverText::tr("data");
    case PlistValue::Type::Array: return KeyedUnarchiverText::tr("an array");
    case PlistValue::Type::Dictionary: return KeyedUnarchiverText::tr("a dictionary");
    case PlistValue::Type::Uid: return KeyedUnarchiverText::tr("a UID");
    }
    // Reached only for a value outside the enumerators.
    return KeyedUnarchiverText::tr("something unknown");
}

QString KeyedUnarchiver::where() const
{
    // m_uid is 0 when the keys read are those of "$top".
    if (m_uid == 0)
        return KeyedUnarchiverText::tr("the top level");
    return KeyedUnarchiverText::tr("object %1 (“%2”)").arg(m_uid).arg(m_className);
}

QString KeyedUnarchiver::wrongTypeMessage(const QString &key, const QString &expected) const
{
    // What a reference leads to has been decoded by now and says nothing more in its type.
    Node node = 0;
    // The type is named only for an inline value. For example, a string under "count" in "$top",
    // read by decodeInt64(), gives: the value under “count” in the top level is not a number (it
    // is a string).
    const QString found = stored(key, node) && !referenceOf(node)
                              ? KeyedUnarchiverText::tr(" (it is %1)").arg(typeName(typeOf(node)))
                              : QString();
    return KeyedUnarchiverText::tr("The archive is damaged: the value under “%1” in %2 is not %3%4.")
        .arg(key, where(), expected, found);
}

void KeyedUnarchiver::failInObject(std::uint64_t uid, const QString &what)
{
    // Goes through failWithError(), so it is dropped when an earlier failure is already kept.
    failWithError(KeyedUnarchiverText::tr("The archive is damaged at object %1: %2.").arg(uid).arg(what));
}
