// How the unarchiver decodes one archived object: finding its class, and Foundation's own
// classes (arrays, dictionaries, strings, data, dates, NSNull); records go to their factories.

#include "KeyedArchiveObjects.h"
#include "KeyedUnarchiver.h"

#include "UnarchiveSource.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <array>

namespace {

// Texts a person reads, in an error message or the log.
struct KeyedUnarchiverText
{
    Q_DECLARE_TR_FUNCTIONS(KeyedUnarchiver)
};

} // namespace

namespace {

// The keys both sides of the archive use are the writer's; references, so nothing depends on the
// order in which the two files' constants are made.
const QString &ClassKey = KeyedArchiveObjects::ClassKey;
const QString &KeysKey = KeyedArchiveObjects::KeysKey;
const QString &ObjectsKey = KeyedArchiveObjects::ObjectsKey;
const QString &TimeKey = KeyedArchiveObjects::TimeKey;
const QString ClassNameKey = QStringLiteral("$classname");
const QString ClassesKey = QStringLiteral("$classes");
const QString StringKey = QStringLiteral("NS.string");
const QString BytesKey = QStringLiteral("NS.bytes");
const QString DataKey = QStringLiteral("NS.data");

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

ArchiveObject KeyedUnarchiver::decodeStoredObject(std::uint64_t uid)
{
    const Node node = m_source->object(uid);
    const PlistValue::Type type = typeOf(node);
    if (hasFailed())
        return {};
    switch (type) {
    // Strings, numbers and data stand in the list of objects as they are. Dates do not (they are
    // NSDate objects), but a plain date means no harm.
    case PlistValue::Type::String:
    case PlistValue::Type::Boolean:
    case PlistValue::Type::Integer:
    case PlistValue::Type::Real:
    case PlistValue::Type::Date:
    case PlistValue::Type::Data: return ArchiveObject(valueOf(node));
    case PlistValue::Type::Dictionary: {
        const ClassDecoder *decoder = classDecoder(uid, node);
        if (!decoder)
            return {};
        return decodeInstance(uid, node, *decoder);
    }
    case PlistValue::Type::Null:
    case PlistValue::Type::Array:
    case PlistValue::Type::Uid: break;
    }
    failInObject(uid,
                 KeyedUnarchiverText::tr("it is %1, which is not an archived object").arg(typeName(type)));
    return {};
}

const KeyedUnarchiver::ClassDecoder *KeyedUnarchiver::classDecoder(std::uint64_t uid, Node keys)
{
    Node classNode = 0;
    bool found = false;
    if (!m_source->find(keys, ClassKey, classNode, found))
        return nullptr;
    if (!found) {
        failInObject(uid, KeyedUnarchiverText::tr("it does not name its class"));
        return nullptr;
    }
    const std::optional<std::uint64_t> reference = referenceOf(classNode);
    if (hasFailed())
        return nullptr;
    if (!reference || *reference == 0 || *reference >= m_state.size()) {
        failInObject(uid, KeyedUnarchiverText::tr("its class is not a valid reference"));
        return nullptr;
    }
    for (const auto &[description, decoder] : m_recentClasses) {
        if (description == *reference && decoder)
            return decoder;
    }
    auto decoder = m_classDecoders.find(*reference);
    if (decoder == m_classDecoders.end())
        decoder = m_classDecoders.emplace(*reference, makeClassDecoder(m_source->object(*reference))).first;
    if (hasFailed())
        return nullptr;
    if (decoder->second.kind == ClassDecoder::Kind::Unnamed) {
        failInObject(
            uid,
            KeyedUnarchiverText::tr("its class description (object %1) has no class name").arg(*reference));
        return nullptr;
    }
    m_recentClasses[m_nextRecentClass++ % m_recentClasses.size()] = {*reference, &decoder->second};
    return &decoder->second;
}

KeyedUnarchiver::ClassDecoder KeyedUnarchiver::makeClassDecoder(Node description) const
{
    using Kind = ClassDecoder::Kind;
    if (typeOf(description) != PlistValue::Type::Dictionary)
        return {Kind::Unnamed, {}, nullptr};
    Node node = 0;
    bool found = false;
    const QString name = m_source->find(description, ClassNameKey, node, found) && found
                             ? valueOf(node).toString()
                             : QString();
    if (name.isEmpty())
        return {Kind::Unnamed, {}, nullptr};
    // The class first, then what it descends from: a reader that does not know a class may
    // read its object as the nearest superclass it knows.
    QStringList classes{name};
    UnarchiveSource::Nodes superclasses;
    if (m_source->find(description, ClassesKey, node, found) && found &&
        typeOf(node) == PlistValue::Type::Array && m_source->elements(node, superclasses)) {
        for (const Node superclass : std::as_const(superclasses)) {
            if (typeOf(superclass) != PlistValue::Type::String)
                continue;
            const QString text = valueOf(superclass).toString();
            if (!classes.contains(text))
                classes.append(text);
        }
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

ArchiveObject KeyedUnarchiver::decodeInstance(std::uint64_t uid, Node keys, const ClassDecoder &decoder)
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
        failInObject(uid,
                     KeyedUnarchiverText::tr("the text of the string is %1").arg(typeName(text->type())));
        return {};
    }
    case ClassDecoder::Kind::Data: {
        const std::optional<PlistValue> bytes = memberValue(uid, keys, {&DataKey, &BytesKey});
        if (!bytes)
            return {};
        if (bytes->isData() || bytes->isNull())
            return ArchiveObject(PlistValue::data(bytes->toData()));
        failInObject(
            uid, KeyedUnarchiverText::tr("the bytes of the data object are %1").arg(typeName(bytes->type())));
        return {};
    }
    case ClassDecoder::Kind::Date: {
        const std::optional<PlistValue> time = memberValue(uid, keys, {&TimeKey});
        if (!time)
            return {};
        if (time->isInteger() || time->isReal())
            return ArchiveObject(PlistValue::date(time->toDouble()));
        failInObject(uid, KeyedUnarchiverText::tr("the date has no time"));
        return {};
    }
    case ClassDecoder::Kind::Null: return {};
    case ClassDecoder::Kind::Unnamed:
    case ClassDecoder::Kind::Unknown: break;
    }
    failWithError(KeyedUnarchiverText::tr("The archive contains an object of the unknown class “%1”.")
                      .arg(decoder.name));
    return {};
}

ArchiveObject KeyedUnarchiver::decodeRecordInstance(std::uint64_t uid, Node keys, const QString &className,
                                                    const ArchiveClassRegistry::Factory &factory)
{
    const Node outerKeys = m_keys;
    const std::uint64_t outerUid = m_uid;
    QString outerClassName = std::move(m_className);
    m_keys = keys;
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
ArchiveObject KeyedUnarchiver::decodeArrayInstance(std::uint64_t uid, Node keys)
{
    Uids elements;
    if (!references(uid, keys, ObjectsKey, elements))
        return {};
    const qsizetype n = elements.size();
    PlistArray plain;
    plain.reserve(n);
    ArchiveObject::List objects;
    bool isPlain = true;
    for (qsizetype i = 0; i < n; ++i) {
        const ArchiveObject item = decodeReference(elements[i]);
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

ArchiveObject KeyedUnarchiver::decodeDictionaryInstance(std::uint64_t uid, Node keys)
{
    Uids keyElements;
    if (!references(uid, keys, KeysKey, keyElements))
        return {};
    Uids valueElements;
    if (!references(uid, keys, ObjectsKey, valueElements))
        return {};
    const qsizetype n = keyElements.size();
    const qsizetype valueCount = valueElements.size();
    if (n != valueCount) {
        failInObject(uid,
                     KeyedUnarchiverText::tr("the dictionary's keys and values differ in number (%1 and %2)")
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
        // Keys are met again in every dictionary, and kept after the first two: looked at where
        // they are kept rather than copied.
        ArchiveObject decodedKey;
        const ArchiveObject *key = keptObject(keyElements[i]);
        if (!key) {
            decodedKey = decodeReference(keyElements[i]);
            key = &decodedKey;
        }
        if (hasFailed())
            return {};
        const PlistValue *text = key->asValue();
        if (!text || !text->isString()) {
            failInObject(uid, KeyedUnarchiverText::tr("a key of the dictionary is not a string"));
            return {};
        }
        PlistValue scalar;
        if (isPlain && plainScalar(valueElements[i], scalar)) {
            const size_t position = positions.place(plain, text->toString());
            if (position < plain.size())
                plain[position].second = std::move(scalar);
            else
                plain.emplace_back(text->toString(), std::move(scalar));
            continue;
        }
        const ArchiveObject value = decodeReference(valueElements[i]);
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

std::optional<PlistValue> KeyedUnarchiver::memberValue(std::uint64_t uid, Node keys,
                                                       std::initializer_list<const QString *> names)
{
    // Foundation stores the contents of its string and data objects inline, but a reference to
    // a plain object reads just as well.
    for (const QString *name : names) {
        Node node = 0;
        bool found = false;
        if (!m_source->find(keys, *name, node, found))
            return std::nullopt;
        if (!found)
            continue;
        const std::optional<std::uint64_t> reference = referenceOf(node);
        if (hasFailed())
            return std::nullopt;
        if (reference) {
            const ArchiveObject object = decodeReference(*reference);
            if (hasFailed())
                return std::nullopt;
            return object.toPlist();
        }
        return valueOf(node);
    }
    failInObject(uid, KeyedUnarchiverText::tr("it has no “%1”").arg(**names.begin()));
    return std::nullopt;
}

// Reads the references of the array under key: none when the key is absent, which stands for an
// empty container. Anything but an array of references fails.
bool KeyedUnarchiver::references(std::uint64_t uid, Node keys, const QString &key, Uids &uids)
{
    uids.clear();
    Node node = 0;
    bool found = false;
    if (!m_source->find(keys, key, node, found))
        return false;
    if (!found)
        return true;
    const PlistValue::Type type = typeOf(node);
    if (type != PlistValue::Type::Array) {
        if (!hasFailed())
            failInObject(
                uid,
                KeyedUnarchiverText::tr("its “%1” is %2 where an array belongs").arg(key, typeName(type)));
        return false;
    }
    if (m_source->referencedObjects(node, uids))
        return true;
    UnarchiveSource::Nodes elements;
    if (!m_source->elements(node, elements))
        return false;
    uids.resize(elements.size());
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const std::optional<std::uint64_t> reference = referenceOf(elements[i]);
        if (hasFailed())
            return false;
        if (!reference) {
            failInObject(uid,
                         KeyedUnarchiverText::tr("its “%1” holds %2 where a reference to an object belongs")
                             .arg(key, typeName(typeOf(elements[i]))));
            return false;
        }
        uids[i] = *reference;
    }
    return true;
}
