#include "KeyedUnarchiver.h"

#include "Plist.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <limits>

namespace {

const QString ClassKey = QStringLiteral("$class");
const QString ClassNameKey = QStringLiteral("$classname");
const QString ClassesKey = QStringLiteral("$classes");
const QString KeysKey = QStringLiteral("NS.keys");
const QString ObjectsKey = QStringLiteral("NS.objects");
const QString StringKey = QStringLiteral("NS.string");
const QString BytesKey = QStringLiteral("NS.bytes");
const QString DataKey = QStringLiteral("NS.data");
const QString TimeKey = QStringLiteral("NS.time");
const QString UidKey = QStringLiteral("CF$UID");

const PlistDictionary &noKeys()
{
    static const PlistDictionary empty;
    return empty;
}

const ArchiveObject &nullObject()
{
    static const ArchiveObject null;
    return null;
}

// The reference a dictionary {"CF$UID": n} of an XML archive stands for.
std::optional<std::uint64_t> dictionaryReference(const PlistValue &value)
{
    if (value.isDictionary() && value.toDictionary().size() == 1) {
        const PlistValue *number = value.toDictionary().find(UidKey);
        if (number && number->isInteger()) {
            const PlistValue::Integer integer = number->integerValue();
            if (integer.isUnsigned || std::int64_t(integer.bits) >= 0)
                return integer.bits;
        }
    }
    return std::nullopt;
}

// A reference to another object: a UID, or in XML archives a dictionary {"CF$UID": n}.
inline std::optional<std::uint64_t> referenceOf(const PlistValue &value)
{
    if (value.isUid())
        return value.toUid();
    return dictionaryReference(value);
}

// The type of a value as a sentence names it.
QString typeName(const PlistValue &value)
{
    switch (value.type()) {
    case PlistValue::Type::Null: return QStringLiteral("nothing");
    case PlistValue::Type::Boolean: return QStringLiteral("a boolean");
    case PlistValue::Type::Integer: return QStringLiteral("an integer");
    case PlistValue::Type::Real: return QStringLiteral("a real number");
    case PlistValue::Type::String: return QStringLiteral("a string");
    case PlistValue::Type::Date: return QStringLiteral("a date");
    case PlistValue::Type::Data: return QStringLiteral("data");
    case PlistValue::Type::Array: return QStringLiteral("an array");
    case PlistValue::Type::Dictionary: return QStringLiteral("a dictionary");
    case PlistValue::Type::Uid: return QStringLiteral("a UID");
    }
    return QStringLiteral("something unknown");
}

bool isOneOf(const QString &name, std::initializer_list<const char16_t *> names)
{
    for (const char16_t *candidate : names) {
        if (name == QStringView(candidate))
            return true;
    }
    return false;
}

// Finds the earlier entry with the same key while a dictionary is decoded: a later duplicate
// replaces the earlier value in its place. The handful of keys of a record's dictionary are
// compared by a prefix packed into a number first (their length and first three characters),
// so that distinct keys rarely need a comparison of their text; large dictionaries are indexed,
// so that a damaged archive cannot make this quadratic.
class KeyPositions
{
public:
    explicit KeyPositions(size_t count)
        : m_indexed(count > MaxScanned)
    {
        if (m_indexed)
            m_positions.reserve(qsizetype(count));
    }

    // The position of the entry with key among entries, or entries.size() for a new key (which
    // is then remembered at that position).
    size_t place(const std::vector<PlistDictionary::Entry> &entries, const QString &key)
    {
        const size_t size = entries.size();
        if (m_indexed) {
            const auto found = m_positions.constFind(key);
            if (found != m_positions.cend())
                return found.value();
            m_positions.insert(key, size);
            return size;
        }
        const std::uint64_t prefix = prefixOf(key);
        for (size_t i = 0; i < size; ++i) {
            if (m_prefixes[i] == prefix && entries[i].first == key)
                return i;
        }
        m_prefixes[size] = prefix;
        return size;
    }

private:
    static constexpr size_t MaxScanned = 16;

    static std::uint64_t prefixOf(const QString &key)
    {
        const qsizetype n = key.size();
        const QChar *text = key.constData();
        std::uint64_t prefix = std::uint64_t(std::min<qsizetype>(n, 0xFFFF));
        for (qsizetype i = 0; i < 3 && i < n; ++i)
            prefix |= std::uint64_t(text[i].unicode()) << (16 * (i + 1));
        return prefix;
    }

    bool m_indexed;
    std::array<std::uint64_t, MaxScanned> m_prefixes{};
    QHash<QString, size_t> m_positions;
};

} // namespace

Result<ArchiveObject> KeyedUnarchiver::unarchive(const PlistValue &archive,
                                                 const ArchiveClassRegistry &registry)
{
    KeyedUnarchiver unarchiver(archive, registry);
    const QString rootKey = QStringLiteral("root");
    if (!unarchiver.hasFailed() && !unarchiver.containsValue(rootKey))
        return Error{QStringLiteral("The archive has no root object.")};
    ArchiveObject root = unarchiver.decodeObject(rootKey);
    if (unarchiver.hasFailed())
        return Error{unarchiver.error()};
    return root;
}

Result<ArchiveObject> KeyedUnarchiver::unarchive(const QByteArray &bytes,
                                                 const ArchiveClassRegistry &registry)
{
    const Result<PlistValue> plist = Plist::read(bytes);
    if (!plist)
        return Error{plist.error()};
    return unarchive(*plist, registry);
}

Result<ArchiveObject> KeyedUnarchiver::unarchiveFile(const QString &path,
                                                     const ArchiveClassRegistry &registry)
{
    const Result<PlistValue> plist = Plist::readFile(path);
    if (!plist)
        return Error{plist.error()};
    return unarchive(*plist, registry);
}

KeyedUnarchiver::KeyedUnarchiver(const PlistValue &archive, const ArchiveClassRegistry &registry)
    : m_registry(registry)
    , m_archive(archive)
    , m_keys(&noKeys())
{
    static const PlistArray noObjects;
    m_objects = &noObjects;
    if (!m_archive.isDictionary()) {
        failWithError(QStringLiteral("The file is not a keyed archive: it holds %1 where a dictionary "
                                     "belongs.")
                          .arg(typeName(m_archive)));
        return;
    }
    const PlistDictionary &top = m_archive.toDictionary();
    const PlistValue archiver = top.value(QStringLiteral("$archiver"));
    if (!archiver.isString()) {
        failWithError(QStringLiteral("The file is not a keyed archive: it does not name its archiver."));
        return;
    }
    if (archiver.toString() != QStringLiteral("NSKeyedArchiver")) {
        failWithError(QStringLiteral("The file is not a keyed archive of a known kind: its archiver is "
                                     "“%1” rather than “NSKeyedArchiver”.")
                          .arg(archiver.toString()));
        return;
    }
    const PlistValue *objects = top.find(QStringLiteral("$objects"));
    if (!objects || !objects->isArray()) {
        failWithError(QStringLiteral("The archive is damaged: its list of objects (“$objects”) is "
                                     "missing or not an array."));
        return;
    }
    const PlistValue *keys = top.find(QStringLiteral("$top"));
    if (!keys || !keys->isDictionary()) {
        failWithError(QStringLiteral("The archive is damaged: its top level (“$top”) is missing or not "
                                     "a dictionary."));
        return;
    }
    m_objects = &objects->toArray();
    m_keys = &keys->toDictionary();
    m_state.assign(size_t(m_objects->size()), State::Fresh);
    m_decoded.resize(size_t(m_objects->size()));
}

KeyedUnarchiver::~KeyedUnarchiver() = default;

bool KeyedUnarchiver::containsValue(const QString &key) const
{
    return stored(key) != nullptr;
}

ArchiveObject KeyedUnarchiver::decodeObject(const QString &key)
{
    return decodeObjectReference(key);
}

const ArchiveObject &KeyedUnarchiver::decodeObjectReference(const QString &key)
{
    const PlistValue *value = stored(key);
    if (!value || hasFailed())
        return nullObject();
    const std::optional<std::uint64_t> reference = referenceOf(*value);
    if (!reference) {
        failWithError(wrongTypeMessage(key, QStringLiteral("a reference to an object")));
        return nullObject();
    }
    return decodeReference(*reference);
}

PlistValue KeyedUnarchiver::decodePlist(const QString &key)
{
    const ArchiveObject &object = decodeObjectReference(key);
    if (!object.isPlain()) {
        failWithError(wrongTypeMessage(key, QStringLiteral("made of plain values")));
        return {};
    }
    return object.toPlist();
}

PlistDictionary KeyedUnarchiver::decodeDictionary(const QString &key)
{
    // A record's data dictionary is most often its own, held by nothing but the list of decoded
    // objects: then it is moved out of that list rather than copied. Should the archive refer to
    // it again, it is decoded once more (see decodeReference()).
    const PlistValue *stored = this->stored(key);
    const std::optional<std::uint64_t> uid =
        stored && !hasFailed() ? referenceOf(*stored) : std::optional<std::uint64_t>();
    if (uid && *uid != 0 && *uid < std::uint64_t(m_objects->size())) {
        decodeReference(*uid);
        ArchiveObject &object = m_decoded[*uid];
        const PlistValue *plain = object.asValue();
        if (!hasFailed() && m_state[*uid] == State::Done && plain && plain->isDictionary() &&
            !plain->isSharedContainer()) {
            m_state[*uid] = State::Taken;
            return object.takeValue().takeDictionary();
        }
    }
    const PlistValue value = decodePlist(key);
    if (!value.isNull() && !value.isDictionary())
        failWithError(wrongTypeMessage(key, QStringLiteral("a dictionary")));
    return value.toDictionary();
}

QByteArray KeyedUnarchiver::decodeBytes(const QString &key)
{
    const PlistValue *value = stored(key);
    if (!value || hasFailed())
        return {};
    if (value->isData())
        return value->toData();
    if (referenceOf(*value)) {
        const ArchiveObject &object = decodeObjectReference(key);
        if (object.isNull() || object.toPlist().isData())
            return object.toPlist().toData();
    }
    failWithError(wrongTypeMessage(key, QStringLiteral("data")));
    return {};
}

int KeyedUnarchiver::decodeInt(const QString &key)
{
    const qint64 value = decodeInt64(key);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        failWithError(wrongTypeMessage(key, QStringLiteral("a 32-bit integer")));
        return 0;
    }
    return int(value);
}

qint64 KeyedUnarchiver::decodeInt64(const QString &key)
{
    const PlistValue *value = stored(key);
    if (!value || hasFailed())
        return 0;
    if (!value->isNumber()) {
        failWithError(wrongTypeMessage(key, QStringLiteral("a number")));
        return 0;
    }
    const PlistValue::Integer integer = value->integerValue();
    if (value->isInteger() && integer.isUnsigned &&
        integer.bits > std::uint64_t(std::numeric_limits<qint64>::max())) {
        failWithError(wrongTypeMessage(key, QStringLiteral("a 64-bit signed integer")));
        return 0;
    }
    return value->toInt64();
}

bool KeyedUnarchiver::decodeBool(const QString &key)
{
    const PlistValue *value = stored(key);
    if (!value || hasFailed())
        return false;
    if (!value->isNumber()) {
        failWithError(wrongTypeMessage(key, QStringLiteral("a boolean")));
        return false;
    }
    return value->toBool();
}

double KeyedUnarchiver::decodeDouble(const QString &key)
{
    const PlistValue *value = stored(key);
    if (!value || hasFailed())
        return 0;
    if (!value->isNumber()) {
        failWithError(wrongTypeMessage(key, QStringLiteral("a number")));
        return 0;
    }
    return value->toDouble();
}

void KeyedUnarchiver::failWithError(const QString &message)
{
    if (!m_error)
        m_error = message;
}

const PlistValue *KeyedUnarchiver::stored(const QString &key) const
{
    // The archiver escapes coder keys that begin with "$" with another "$".
    if (key.startsWith(QLatin1Char('$')))
        return m_keys->find(QLatin1Char('$') + key);
    return m_keys->find(key);
}

const ArchiveObject &KeyedUnarchiver::decodeReference(std::uint64_t uid)
{
    if (hasFailed() || uid == 0)
        return nullObject();
    if (uid >= std::uint64_t(m_objects->size())) {
        failWithError(QStringLiteral("The archive is damaged: it refers to object %1, but holds only %2 "
                                     "objects.")
                          .arg(uid)
                          .arg(m_objects->size()));
        return nullObject();
    }
    switch (m_state[uid]) {
    case State::Done: return m_decoded[uid];
    case State::Taken:
        // Everything the object refers to was decoded with it, so decoding it again gives an
        // equal value, and finds no cycle, nothing new to decode and no limit of depth, just as
        // answering the decoded object would.
        m_state[uid] = State::Decoding;
        m_decoded[uid] = decodeStoredObject(uid);
        m_state[uid] = State::Done;
        return m_decoded[uid];
    case State::Decoding:
        failWithError(QStringLiteral("The archive refers to object %1 while decoding it (a reference cycle).")
                          .arg(uid));
        return nullObject();
    case State::Fresh: break;
    }
    if (m_depth >= MaxDepth) {
        failWithError(
            QStringLiteral("The archive is damaged: its objects nest more than %1 deep.").arg(MaxDepth));
        return nullObject();
    }
    m_state[uid] = State::Decoding;
    ++m_depth;
    // The list of decoded objects never grows, so the object stays where it is put, and callers
    // may hold on to it while they decode further objects.
    m_decoded[uid] = decodeStoredObject(uid);
    --m_depth;
    m_state[uid] = State::Done;
    return m_decoded[uid];
}

ArchiveObject KeyedUnarchiver::decodeStoredObject(std::uint64_t uid)
{
    const PlistValue &value = m_objects->at(qsizetype(uid));
    switch (value.type()) {
    // Strings, numbers and data stand in the list of objects as they are. Dates do not (they are
    // NSDate objects), but a plain date means no harm.
    case PlistValue::Type::String:
    case PlistValue::Type::Boolean:
    case PlistValue::Type::Integer:
    case PlistValue::Type::Real:
    case PlistValue::Type::Date:
    case PlistValue::Type::Data: return ArchiveObject(value);
    case PlistValue::Type::Dictionary: {
        const PlistDictionary &keys = value.toDictionary();
        const ClassDecoder *decoder = classDecoder(uid, keys);
        if (!decoder)
            return {};
        return decodeInstance(uid, keys, *decoder);
    }
    case PlistValue::Type::Null:
    case PlistValue::Type::Array:
    case PlistValue::Type::Uid: break;
    }
    failInObject(uid, QStringLiteral("it is %1, which is not an archived object").arg(typeName(value)));
    return {};
}

const KeyedUnarchiver::ClassDecoder *KeyedUnarchiver::classDecoder(std::uint64_t uid,
                                                                   const PlistDictionary &keys)
{
    const PlistValue *classValue = keys.find(ClassKey);
    if (!classValue) {
        failInObject(uid, QStringLiteral("it does not name its class"));
        return nullptr;
    }
    const std::optional<std::uint64_t> reference = referenceOf(*classValue);
    if (!reference || *reference == 0 || *reference >= std::uint64_t(m_objects->size())) {
        failInObject(uid, QStringLiteral("its class is not a valid reference"));
        return nullptr;
    }
    auto found = m_classDecoders.find(*reference);
    if (found == m_classDecoders.end())
        found =
            m_classDecoders.emplace(*reference, makeClassDecoder(m_objects->at(qsizetype(*reference)))).first;
    if (found->second.kind == ClassDecoder::Kind::Unnamed) {
        failInObject(uid,
                     QStringLiteral("its class description (object %1) has no class name").arg(*reference));
        return nullptr;
    }
    return &found->second;
}

KeyedUnarchiver::ClassDecoder KeyedUnarchiver::makeClassDecoder(const PlistValue &description) const
{
    using Kind = ClassDecoder::Kind;
    const PlistValue name = description.toDictionary().value(ClassNameKey);
    if (name.toString().isEmpty())
        return {Kind::Unnamed, {}, nullptr};
    // The class first, then what it descends from: a reader that does not know a class may
    // read its object as the nearest superclass it knows.
    QStringList classes{name.toString()};
    for (const PlistValue &superclass : description.toDictionary().value(ClassesKey).toArray()) {
        if (superclass.isString() && !classes.contains(superclass.toString()))
            classes.append(superclass.toString());
    }
    for (const QString &className : std::as_const(classes)) {
        if (className == QStringLiteral("NSObject"))
            continue;
        if (const ArchiveClassRegistry::Factory *factory = m_registry.factory(className))
            return {Kind::Record, className, factory};
        if (isOneOf(className, {u"NSArray", u"NSMutableArray"}))
            return {Kind::Array, {}, nullptr};
        if (isOneOf(className, {u"NSDictionary", u"NSMutableDictionary"}))
            return {Kind::Dictionary, {}, nullptr};
        if (isOneOf(className, {u"NSString", u"NSMutableString"}))
            return {Kind::String, {}, nullptr};
        if (isOneOf(className, {u"NSData", u"NSMutableData"}))
            return {Kind::Data, {}, nullptr};
        if (className == QStringLiteral("NSDate"))
            return {Kind::Date, {}, nullptr};
        if (className == QStringLiteral("NSNull"))
            return {Kind::Null, {}, nullptr};
    }
    return {Kind::Unknown, classes.first(), nullptr};
}

ArchiveObject KeyedUnarchiver::decodeInstance(std::uint64_t uid, const PlistDictionary &keys,
                                              const ClassDecoder &decoder)
{
    switch (decoder.kind) {
    case ClassDecoder::Kind::Record: return decodeRecordInstance(uid, keys, decoder.name, *decoder.factory);
    case ClassDecoder::Kind::Array: return decodeArrayInstance(uid, keys);
    case ClassDecoder::Kind::Dictionary: return decodeDictionaryInstance(uid, keys);
    case ClassDecoder::Kind::String: {
        const std::optional<PlistValue> text = memberValue(uid, keys, {&StringKey, &BytesKey});
        if (!text)
            return {};
        if (text->isData())
            return ArchiveObject(PlistValue::string(QString::fromUtf8(text->toData())));
        if (text->isString() || text->isNull())
            return ArchiveObject(PlistValue::string(text->toString()));
        failInObject(uid, QStringLiteral("the text of the string is %1").arg(typeName(*text)));
        return {};
    }
    case ClassDecoder::Kind::Data: {
        const std::optional<PlistValue> bytes = memberValue(uid, keys, {&DataKey, &BytesKey});
        if (!bytes)
            return {};
        if (bytes->isData() || bytes->isNull())
            return ArchiveObject(PlistValue::data(bytes->toData()));
        failInObject(uid, QStringLiteral("the bytes of the data object are %1").arg(typeName(*bytes)));
        return {};
    }
    case ClassDecoder::Kind::Date: {
        const std::optional<PlistValue> time = memberValue(uid, keys, {&TimeKey});
        if (!time)
            return {};
        if (time->isInteger() || time->isReal())
            return ArchiveObject(PlistValue::date(time->toDouble()));
        failInObject(uid, QStringLiteral("the date has no time"));
        return {};
    }
    case ClassDecoder::Kind::Null: return {};
    case ClassDecoder::Kind::Unnamed:
    case ClassDecoder::Kind::Unknown: break;
    }
    failWithError(
        QStringLiteral("The archive contains an object of the unknown class “%1”.").arg(decoder.name));
    return {};
}

ArchiveObject KeyedUnarchiver::decodeRecordInstance(std::uint64_t uid, const PlistDictionary &keys,
                                                    const QString &className,
                                                    const ArchiveClassRegistry::Factory &factory)
{
    const PlistDictionary *const outerKeys = m_keys;
    const std::uint64_t outerUid = m_uid;
    QString outerClassName = std::move(m_className);
    m_keys = &keys;
    m_uid = uid;
    m_className = className;
    Result<std::shared_ptr<Archivable>> record = factory(*this);
    m_keys = outerKeys;
    m_uid = outerUid;
    m_className = std::move(outerClassName);
    if (!record)
        failWithError(record.error());
    if (hasFailed())
        return {};
    return ArchiveObject(std::move(*record));
}

// Arrays and dictionaries are built as plain values for as long as their elements are plain
// (see ArchiveObject), which is the common case; the first record among them turns them into
// containers of objects.
ArchiveObject KeyedUnarchiver::decodeArrayInstance(std::uint64_t uid, const PlistDictionary &keys)
{
    const PlistArray *elements = nullptr;
    if (!references(uid, keys, ObjectsKey, elements))
        return {};
    const qsizetype n = elements ? elements->size() : 0;
    PlistArray plain;
    plain.reserve(n);
    ArchiveObject::List objects;
    bool isPlain = true;
    for (qsizetype i = 0; i < n; ++i) {
        const ArchiveObject &item = decodeReference(*referenceOf(elements->at(i)));
        if (hasFailed())
            return {};
        if (isPlain) {
            if (const PlistValue *value = item.asValue()) {
                plain.append(*value);
                continue;
            }
            if (item.isNull()) {
                plain.append(PlistValue());
                continue;
            }
            isPlain = false;
            objects.reserve(n);
            for (const PlistValue &value : std::as_const(plain))
                objects.append(ArchiveObject(value));
            plain = PlistArray();
        }
        objects.append(item);
    }
    if (isPlain)
        return ArchiveObject(PlistValue::array(std::move(plain)));
    return ArchiveObject::array(std::move(objects));
}

ArchiveObject KeyedUnarchiver::decodeDictionaryInstance(std::uint64_t uid, const PlistDictionary &keys)
{
    const PlistArray *keyElements = nullptr;
    if (!references(uid, keys, KeysKey, keyElements))
        return {};
    const PlistArray *valueElements = nullptr;
    if (!references(uid, keys, ObjectsKey, valueElements))
        return {};
    const qsizetype n = keyElements ? keyElements->size() : 0;
    const qsizetype valueCount = valueElements ? valueElements->size() : 0;
    if (n != valueCount) {
        failInObject(uid, QStringLiteral("the dictionary's keys and values differ in number (%1 and %2)")
                              .arg(n)
                              .arg(valueCount));
        return {};
    }
    std::vector<PlistDictionary::Entry> plain;
    plain.reserve(size_t(n));
    KeyPositions positions{size_t(n)};
    ArchiveObject::Entries objects;
    bool isPlain = true;
    for (qsizetype i = 0; i < n; ++i) {
        const ArchiveObject &key = decodeReference(*referenceOf(keyElements->at(i)));
        if (hasFailed())
            return {};
        const PlistValue *text = key.asValue();
        if (!text || !text->isString()) {
            failInObject(uid, QStringLiteral("a key of the dictionary is not a string"));
            return {};
        }
        const ArchiveObject &value = decodeReference(*referenceOf(valueElements->at(i)));
        if (hasFailed())
            return {};
        if (isPlain) {
            const PlistValue *plainValue = value.asValue();
            if (plainValue || value.isNull()) {
                QString name = text->toString();
                const size_t position = positions.place(plain, name);
                PlistValue element = plainValue ? *plainValue : PlistValue();
                if (position < plain.size())
                    plain[position].second = std::move(element);
                else
                    plain.emplace_back(std::move(name), std::move(element));
                continue;
            }
            // The duplicates among the entries so far are resolved; ArchiveObject::dictionary()
            // resolves those among the rest.
            isPlain = false;
            objects.reserve(size_t(n));
            for (PlistDictionary::Entry &entry : plain)
                objects.emplace_back(std::move(entry.first), ArchiveObject(entry.second));
            plain = {};
        }
        objects.emplace_back(text->toString(), value);
    }
    if (isPlain)
        return ArchiveObject(PlistValue::dictionary(PlistDictionary(std::move(plain))));
    // A later plain value may have replaced the only record under its key.
    ArchiveObject dictionary = ArchiveObject::dictionary(std::move(objects));
    return dictionary.isPlain() ? ArchiveObject(dictionary.toPlist()) : dictionary;
}

std::optional<PlistValue> KeyedUnarchiver::memberValue(std::uint64_t uid, const PlistDictionary &keys,
                                                       std::initializer_list<const QString *> names)
{
    // Foundation stores the contents of its string and data objects inline, but a reference to
    // a plain object reads just as well.
    for (const QString *name : names) {
        const PlistValue *value = keys.find(*name);
        if (!value)
            continue;
        if (const std::optional<std::uint64_t> reference = referenceOf(*value)) {
            const ArchiveObject &object = decodeReference(*reference);
            if (hasFailed())
                return std::nullopt;
            return object.toPlist();
        }
        return *value;
    }
    failInObject(uid, QStringLiteral("it has no “%1”").arg(**names.begin()));
    return std::nullopt;
}

// Checks that the array under key holds references only and sets elements to it: null when the
// key is absent, which stands for an empty container.
bool KeyedUnarchiver::references(std::uint64_t uid, const PlistDictionary &keys, const QString &key,
                                 const PlistArray *&elements)
{
    elements = nullptr;
    const PlistValue *value = keys.find(key);
    if (!value)
        return true;
    if (!value->isArray()) {
        failInObject(uid, QStringLiteral("its “%1” is %2 where an array belongs").arg(key, typeName(*value)));
        return false;
    }
    for (const PlistValue &element : value->toArray()) {
        if (!referenceOf(element)) {
            failInObject(uid, QStringLiteral("its “%1” holds %2 where a reference to an object belongs")
                                  .arg(key, typeName(element)));
            return false;
        }
    }
    elements = &value->toArray();
    return true;
}

QString KeyedUnarchiver::where() const
{
    if (m_uid == 0)
        return QStringLiteral("the top level");
    return QStringLiteral("object %1 (“%2”)").arg(m_uid).arg(m_className);
}

QString KeyedUnarchiver::wrongTypeMessage(const QString &key, const QString &expected) const
{
    // What a reference leads to has been decoded by now and says nothing more in its type.
    const PlistValue *value = stored(key);
    const QString found =
        value && !referenceOf(*value) ? QStringLiteral(" (it is %1)").arg(typeName(*value)) : QString();
    return QStringLiteral("The archive is damaged: the value under “%1” in %2 is not %3%4.")
        .arg(key, where(), expected, found);
}

void KeyedUnarchiver::failInObject(std::uint64_t uid, const QString &what)
{
    failWithError(QStringLiteral("The archive is damaged at object %1: %2.").arg(uid).arg(what));
}
