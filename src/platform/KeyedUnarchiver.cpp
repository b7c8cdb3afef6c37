#include "KeyedUnarchiver.h"

#include "Plist.h"

#include <limits>

namespace {

const PlistDictionary &noKeys()
{
    static const PlistDictionary empty;
    return empty;
}

// A reference to another object: a UID, or in XML archives a dictionary {"CF$UID": n}.
std::optional<std::uint64_t> referenceOf(const PlistValue &value)
{
    if (value.isUid())
        return value.toUid();
    if (value.isDictionary() && value.toDictionary().size() == 1) {
        const PlistValue *number = value.toDictionary().find(QStringLiteral("CF$UID"));
        if (number && number->isInteger()) {
            const PlistValue::Integer integer = number->integerValue();
            if (integer.isUnsigned || std::int64_t(integer.bits) >= 0)
                return integer.bits;
        }
    }
    return std::nullopt;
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
    const PlistValue *value = stored(key);
    if (!value || hasFailed())
        return {};
    const std::optional<std::uint64_t> reference = referenceOf(*value);
    if (!reference) {
        failWithError(wrongTypeMessage(key, QStringLiteral("a reference to an object")));
        return {};
    }
    return decodeReference(*reference);
}

PlistValue KeyedUnarchiver::decodePlist(const QString &key)
{
    const ArchiveObject object = decodeObject(key);
    if (!object.isPlain()) {
        failWithError(wrongTypeMessage(key, QStringLiteral("made of plain values")));
        return {};
    }
    return object.toPlist();
}

PlistDictionary KeyedUnarchiver::decodeDictionary(const QString &key)
{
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
        const ArchiveObject object = decodeObject(key);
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

ArchiveObject KeyedUnarchiver::decodeReference(std::uint64_t uid)
{
    if (hasFailed() || uid == 0)
        return {};
    if (uid >= std::uint64_t(m_objects->size())) {
        failWithError(QStringLiteral("The archive is damaged: it refers to object %1, but holds only %2 "
                                     "objects.")
                          .arg(uid)
                          .arg(m_objects->size()));
        return {};
    }
    switch (m_state[uid]) {
    case State::Done: return m_decoded[uid];
    case State::Decoding:
        failWithError(QStringLiteral("The archive refers to object %1 while decoding it (a reference cycle).")
                          .arg(uid));
        return {};
    case State::Fresh: break;
    }
    if (m_depth >= MaxDepth) {
        failWithError(
            QStringLiteral("The archive is damaged: its objects nest more than %1 deep.").arg(MaxDepth));
        return {};
    }
    m_state[uid] = State::Decoding;
    ++m_depth;
    ArchiveObject object = decodeStoredObject(uid);
    --m_depth;
    m_state[uid] = State::Done;
    m_decoded[uid] = object;
    return object;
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
        const std::optional<QStringList> classes = classesOf(uid, keys);
        if (!classes)
            return {};
        return decodeInstance(uid, keys, *classes);
    }
    case PlistValue::Type::Null:
    case PlistValue::Type::Array:
    case PlistValue::Type::Uid: break;
    }
    failInObject(uid, QStringLiteral("it is %1, which is not an archived object").arg(typeName(value)));
    return {};
}

std::optional<QStringList> KeyedUnarchiver::classesOf(std::uint64_t uid, const PlistDictionary &keys)
{
    const PlistValue *classValue = keys.find(QStringLiteral("$class"));
    if (!classValue) {
        failInObject(uid, QStringLiteral("it does not name its class"));
        return std::nullopt;
    }
    const std::optional<std::uint64_t> reference = referenceOf(*classValue);
    if (!reference || *reference == 0 || *reference >= std::uint64_t(m_objects->size())) {
        failInObject(uid, QStringLiteral("its class is not a valid reference"));
        return std::nullopt;
    }
    const PlistValue &description = m_objects->at(qsizetype(*reference));
    const PlistValue name = description.toDictionary().value(QStringLiteral("$classname"));
    if (name.toString().isEmpty()) {
        failInObject(uid,
                     QStringLiteral("its class description (object %1) has no class name").arg(*reference));
        return std::nullopt;
    }
    // The class first, then what it descends from: a reader that does not know a class may
    // read its object as the nearest superclass it knows.
    QStringList classes{name.toString()};
    for (const PlistValue &superclass :
         description.toDictionary().value(QStringLiteral("$classes")).toArray()) {
        if (superclass.isString() && !classes.contains(superclass.toString()))
            classes.append(superclass.toString());
    }
    return classes;
}

ArchiveObject KeyedUnarchiver::decodeInstance(std::uint64_t uid, const PlistDictionary &keys,
                                              const QStringList &classes)
{
    for (const QString &name : classes) {
        if (name == QStringLiteral("NSObject"))
            continue;
        if (const ArchiveClassRegistry::Factory *factory = m_registry.factory(name))
            return decodeRecordInstance(uid, keys, name, *factory);
        if (isOneOf(name, {u"NSArray", u"NSMutableArray"}))
            return decodeArrayInstance(uid, keys);
        if (isOneOf(name, {u"NSDictionary", u"NSMutableDictionary"}))
            return decodeDictionaryInstance(uid, keys);
        if (isOneOf(name, {u"NSString", u"NSMutableString"})) {
            const std::optional<PlistValue> text =
                memberValue(uid, keys, {QStringLiteral("NS.string"), QStringLiteral("NS.bytes")});
            if (!text)
                return {};
            if (text->isData())
                return ArchiveObject(PlistValue::string(QString::fromUtf8(text->toData())));
            if (text->isString() || text->isNull())
                return ArchiveObject(PlistValue::string(text->toString()));
            failInObject(uid, QStringLiteral("the text of the string is %1").arg(typeName(*text)));
            return {};
        }
        if (isOneOf(name, {u"NSData", u"NSMutableData"})) {
            const std::optional<PlistValue> bytes =
                memberValue(uid, keys, {QStringLiteral("NS.data"), QStringLiteral("NS.bytes")});
            if (!bytes)
                return {};
            if (bytes->isData() || bytes->isNull())
                return ArchiveObject(PlistValue::data(bytes->toData()));
            failInObject(uid, QStringLiteral("the bytes of the data object are %1").arg(typeName(*bytes)));
            return {};
        }
        if (name == QStringLiteral("NSDate")) {
            const std::optional<PlistValue> time = memberValue(uid, keys, {QStringLiteral("NS.time")});
            if (!time)
                return {};
            if (time->isInteger() || time->isReal())
                return ArchiveObject(PlistValue::date(time->toDouble()));
            failInObject(uid, QStringLiteral("the date has no time"));
            return {};
        }
        if (name == QStringLiteral("NSNull"))
            return {};
    }
    failWithError(
        QStringLiteral("The archive contains an object of the unknown class “%1”.").arg(classes.first()));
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

ArchiveObject KeyedUnarchiver::decodeArrayInstance(std::uint64_t uid, const PlistDictionary &keys)
{
    const std::optional<std::vector<std::uint64_t>> elements =
        references(uid, keys, QStringLiteral("NS.objects"));
    if (!elements)
        return {};
    ArchiveObject::List items;
    items.reserve(qsizetype(elements->size()));
    for (const std::uint64_t element : *elements) {
        items.append(decodeReference(element));
        if (hasFailed())
            return {};
    }
    ArchiveObject array = ArchiveObject::array(std::move(items));
    // An array of plain values travels as one plain value (see ArchiveObject).
    return array.isPlain() ? ArchiveObject(array.toPlist()) : array;
}

ArchiveObject KeyedUnarchiver::decodeDictionaryInstance(std::uint64_t uid, const PlistDictionary &keys)
{
    const std::optional<std::vector<std::uint64_t>> keyReferences =
        references(uid, keys, QStringLiteral("NS.keys"));
    if (!keyReferences)
        return {};
    const std::optional<std::vector<std::uint64_t>> valueReferences =
        references(uid, keys, QStringLiteral("NS.objects"));
    if (!valueReferences)
        return {};
    if (keyReferences->size() != valueReferences->size()) {
        failInObject(uid, QStringLiteral("the dictionary's keys and values differ in number (%1 and %2)")
                              .arg(keyReferences->size())
                              .arg(valueReferences->size()));
        return {};
    }
    ArchiveObject::Entries entries;
    entries.reserve(keyReferences->size());
    for (size_t i = 0; i < keyReferences->size(); ++i) {
        const ArchiveObject key = decodeReference((*keyReferences)[i]);
        if (hasFailed())
            return {};
        if (!key.toPlist().isString()) {
            failInObject(uid, QStringLiteral("a key of the dictionary is not a string"));
            return {};
        }
        const ArchiveObject value = decodeReference((*valueReferences)[i]);
        if (hasFailed())
            return {};
        entries.emplace_back(key.toPlist().toString(), value);
    }
    ArchiveObject dictionary = ArchiveObject::dictionary(entries);
    return dictionary.isPlain() ? ArchiveObject(dictionary.toPlist()) : dictionary;
}

std::optional<PlistValue> KeyedUnarchiver::memberValue(std::uint64_t uid, const PlistDictionary &keys,
                                                       const QStringList &names)
{
    // Foundation stores the contents of its string and data objects inline, but a reference to
    // a plain object reads just as well.
    for (const QString &name : names) {
        const PlistValue *value = keys.find(name);
        if (!value)
            continue;
        if (const std::optional<std::uint64_t> reference = referenceOf(*value)) {
            const ArchiveObject object = decodeReference(*reference);
            if (hasFailed())
                return std::nullopt;
            return object.toPlist();
        }
        return *value;
    }
    failInObject(uid, QStringLiteral("it has no “%1”").arg(names.first()));
    return std::nullopt;
}

std::optional<std::vector<std::uint64_t>>
KeyedUnarchiver::references(std::uint64_t uid, const PlistDictionary &keys, const QString &key)
{
    std::vector<std::uint64_t> result;
    const PlistValue *value = keys.find(key);
    if (!value)
        return result; // an empty container
    if (!value->isArray()) {
        failInObject(uid, QStringLiteral("its “%1” is %2 where an array belongs").arg(key, typeName(*value)));
        return std::nullopt;
    }
    result.reserve(size_t(value->toArray().size()));
    for (const PlistValue &element : value->toArray()) {
        const std::optional<std::uint64_t> reference = referenceOf(element);
        if (!reference) {
            failInObject(uid, QStringLiteral("its “%1” holds %2 where a reference to an object belongs")
                                  .arg(key, typeName(element)));
            return std::nullopt;
        }
        result.push_back(*reference);
    }
    return result;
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
