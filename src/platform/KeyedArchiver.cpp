#include "KeyedArchiver.h"

namespace {

const QString ClassKey = QStringLiteral("$class");

} // namespace

KeyedArchiver::KeyedArchiver()
    : m_current(&m_top)
{
    // Index 0 is the nil object; a UID of 0 refers to nothing.
    m_objects.append(PlistValue::string(QStringLiteral("$null")));
}

KeyedArchiver::~KeyedArchiver() = default;

void KeyedArchiver::encodeObject(const ArchiveObject &object, const QString &key)
{
    if (hasFailed())
        return;
    const std::uint64_t uid = encodeReference(object);
    store(key, PlistValue::uid(uid));
}

void KeyedArchiver::encodeObject(const PlistDictionary &dictionary, const QString &key)
{
    encodeObject(ArchiveObject(PlistValue::dictionary(dictionary)), key);
}

void KeyedArchiver::encodeBytes(const QByteArray &bytes, const QString &key)
{
    store(key, PlistValue::data(bytes));
}

void KeyedArchiver::encodeInt(int value, const QString &key)
{
    store(key, PlistValue::integer(value, 4));
}

void KeyedArchiver::encodeInt64(qint64 value, const QString &key)
{
    store(key, PlistValue::integer(value, 8));
}

void KeyedArchiver::encodeBool(bool value, const QString &key)
{
    store(key, PlistValue::boolean(value));
}

void KeyedArchiver::encodeDouble(double value, const QString &key)
{
    store(key, PlistValue::real(value));
}

void KeyedArchiver::failWithError(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message;
}

Result<PlistValue> KeyedArchiver::archive() const
{
    if (hasFailed())
        return Error{m_error};
    PlistDictionary archive;
    archive.append(QStringLiteral("$archiver"), PlistValue::string(QStringLiteral("NSKeyedArchiver")));
    archive.append(QStringLiteral("$objects"), PlistValue::array(m_objects));
    archive.append(QStringLiteral("$top"), PlistValue::dictionary(m_top));
    archive.append(QStringLiteral("$version"), PlistValue::integer(100000));
    return PlistValue::dictionary(std::move(archive));
}

Result<PlistValue> KeyedArchiver::archivedPlist(const ArchiveObject &root)
{
    KeyedArchiver archiver;
    archiver.encodeObject(root, QStringLiteral("root"));
    return archiver.archive();
}

Result<QByteArray> KeyedArchiver::archiveRootObject(const ArchiveObject &root, Plist::Format format)
{
    const Result<PlistValue> plist = archivedPlist(root);
    if (!plist)
        return Error{plist.error()};
    return Plist::write(*plist, format);
}

Status KeyedArchiver::archiveRootObjectToFile(const ArchiveObject &root, const QString &path,
                                              Plist::Format format)
{
    const Result<PlistValue> plist = archivedPlist(root);
    if (!plist)
        return Error{plist.error()};
    return Plist::writeFile(path, *plist, format);
}

std::uint64_t KeyedArchiver::encodeReference(const ArchiveObject &object)
{
    if (object.isNull() || hasFailed())
        return 0;
    const void *identity = object.identity();
    if (!identity)
        return encodeScalar(object.toPlist());

    if (const auto found = m_archived.find(identity); found != m_archived.end())
        return found->second;
    // Take the object's place before encoding what it holds, so that a record that refers back
    // to itself (directly or through others) gets a reference instead of endless recursion.
    const std::uint64_t uid = append(PlistValue());
    m_archived.emplace(identity, uid);
    m_keepAlive.push_back(object);

    PlistValue encoded;
    if (const std::shared_ptr<Archivable> record = object.toRecord())
        encoded = encodeRecord(*record);
    else
        encoded = encodeContainer(object);
    m_objects[qsizetype(uid)] = encoded;
    return uid;
}

std::uint64_t KeyedArchiver::encodeScalar(const PlistValue &value)
{
    switch (value.type()) {
    case PlistValue::Type::String: {
        // Equal strings are one object, as a string constant is in Foundation.
        const QString string = value.toString();
        if (const auto found = m_strings.constFind(string); found != m_strings.cend())
            return found.value();
        const std::uint64_t uid = append(value);
        m_strings.insert(string, uid);
        return uid;
    }
    case PlistValue::Type::Boolean:
    case PlistValue::Type::Integer:
    case PlistValue::Type::Real:
    case PlistValue::Type::Data: return append(value);
    case PlistValue::Type::Date: {
        PlistDictionary date;
        date.append(ClassKey,
                    PlistValue::uid(classReference({QStringLiteral("NSDate"), QStringLiteral("NSObject")})));
        date.append(QStringLiteral("NS.time"), PlistValue::real(value.toDate()));
        return append(PlistValue::dictionary(std::move(date)));
    }
    case PlistValue::Type::Uid:
        failWithError(QStringLiteral("A UID cannot be archived as an object of its own."));
        return 0;
    case PlistValue::Type::Null:
    case PlistValue::Type::Array:
    case PlistValue::Type::Dictionary: break;
    }
    return 0;
}

PlistValue KeyedArchiver::encodeContainer(const ArchiveObject &object)
{
    // Arrays and dictionaries are written as their mutable kinds: that is what the database
    // holds, and both kinds read back the same.
    PlistDictionary encoded;
    if (object.isArray()) {
        encoded.append(ClassKey, PlistValue::uid(classReference({QStringLiteral("NSMutableArray"),
                                                                 QStringLiteral("NSArray"),
                                                                 QStringLiteral("NSObject")})));
        PlistArray items;
        const ArchiveObject::List list = object.toList();
        items.reserve(list.size());
        for (const ArchiveObject &item : list)
            items.append(PlistValue::uid(encodeReference(item)));
        encoded.append(QStringLiteral("NS.objects"), PlistValue::array(std::move(items)));
    } else {
        encoded.append(ClassKey, PlistValue::uid(classReference({QStringLiteral("NSMutableDictionary"),
                                                                 QStringLiteral("NSDictionary"),
                                                                 QStringLiteral("NSObject")})));
        PlistArray keys;
        PlistArray values;
        const ArchiveObject::Entries entries = object.toEntries();
        keys.reserve(qsizetype(entries.size()));
        values.reserve(qsizetype(entries.size()));
        for (const ArchiveObject::Entry &entry : entries) {
            keys.append(PlistValue::uid(encodeScalar(PlistValue::string(entry.first))));
            values.append(PlistValue::uid(encodeReference(entry.second)));
        }
        encoded.append(QStringLiteral("NS.keys"), PlistValue::array(std::move(keys)));
        encoded.append(QStringLiteral("NS.objects"), PlistValue::array(std::move(values)));
    }
    return PlistValue::dictionary(std::move(encoded));
}

PlistValue KeyedArchiver::encodeRecord(const Archivable &record)
{
    const QStringList classes = record.classHierarchy();
    if (classes.isEmpty() || classes.first().isEmpty()) {
        failWithError(QStringLiteral("An object without a class name cannot be archived."));
        return {};
    }
    PlistDictionary encoded;
    encoded.append(ClassKey, PlistValue::uid(classReference(classes)));
    PlistDictionary *const outer = m_current;
    m_current = &encoded;
    record.encodeWithCoder(*this);
    m_current = outer;
    return PlistValue::dictionary(std::move(encoded));
}

std::uint64_t KeyedArchiver::classReference(const QStringList &classes)
{
    // One description per class, shared by all its objects.
    const QString name = classes.join(QChar(0));
    if (const auto found = m_classes.constFind(name); found != m_classes.cend())
        return found.value();
    PlistArray hierarchy;
    hierarchy.reserve(classes.size());
    for (const QString &c : classes)
        hierarchy.append(PlistValue::string(c));
    PlistDictionary description;
    description.append(QStringLiteral("$classname"), PlistValue::string(classes.first()));
    description.append(QStringLiteral("$classes"), PlistValue::array(std::move(hierarchy)));
    const std::uint64_t uid = append(PlistValue::dictionary(std::move(description)));
    m_classes.insert(name, uid);
    return uid;
}

std::uint64_t KeyedArchiver::append(const PlistValue &value)
{
    m_objects.append(value);
    return std::uint64_t(m_objects.size() - 1);
}

void KeyedArchiver::store(const QString &key, const PlistValue &value)
{
    if (hasFailed())
        return;
    // Coder keys beginning with "$" would clash with the archive's own keys ("$class"), so
    // Foundation escapes them with another "$"; the unarchiver takes it off again.
    if (key.startsWith(QLatin1Char('$')))
        m_current->insert(QLatin1Char('$') + key, value);
    else
        m_current->insert(key, value);
}
