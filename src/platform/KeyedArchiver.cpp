#include "KeyedArchiver.h"

#include "AtomicFile.h"
#include "BinaryPlistWriter.h"

#include <QCoreApplication>
#include <typeinfo>

namespace {

// Texts a person reads, in an error message or the log.
struct KeyedArchiverText
{
    Q_DECLARE_TR_FUNCTIONS(KeyedArchiver)
};

} // namespace

namespace {

const QString &ClassKey = KeyedArchiveObjects::ClassKey;

// Entries of the table of recent dictionary keys; a power of two.
constexpr size_t RecentKeyCount = 256;

} // namespace

KeyedArchiver::KeyedArchiver()
{
    // Index 0 is the nil object; a UID of 0 refers to nothing.
    m_objects.appendValue(PlistValue::string(QStringLiteral("$null")));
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
    if (hasFailed())
        return;
    // Archived as a dictionary object of its own every time, as a copy of it would be: it is
    // taken by value, so no other object can be the same one.
    const std::uint64_t uid = appendPlace();
    encodePlainDictionary(uid, dictionary);
    store(key, PlistValue::uid(uid));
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
    return PlistValue::dictionary(archiveDictionary(PlistValue::array(m_objects.toPlist())));
}

PlistDictionary KeyedArchiver::archiveDictionary(PlistValue objects) const
{
    PlistDictionary archive;
    archive.reserve(4);
    archive.append(QStringLiteral("$archiver"), PlistValue::string(QStringLiteral("NSKeyedArchiver")));
    archive.append(QStringLiteral("$objects"), std::move(objects));
    archive.append(QStringLiteral("$top"), PlistValue::dictionary(m_top));
    archive.append(QStringLiteral("$version"), PlistValue::integer(100000));
    return archive;
}

// The same bytes as Plist::write() makes of archive(), without the tree of values in between.
Result<QByteArray> KeyedArchiver::binaryArchive() const
{
    if (hasFailed())
        return Error{m_error};
    return BinaryPlistWriter().writeKeyedArchive(
        PlistValue::dictionary(archiveDictionary(PlistValue::array())), m_objects);
}

void KeyedArchiver::releaseLookups()
{
    m_strings = {};
    m_recentKeys = {};
    m_classes = {};
    m_recordClasses = {};
    m_archived = {};
    m_keepAlive = {};
    m_recordEntries = {};
    m_references = {};
}

Result<PlistValue> KeyedArchiver::archivedPlist(const ArchiveObject &root)
{
    KeyedArchiver archiver;
    archiver.encodeObject(root, QStringLiteral("root"));
    return archiver.archive();
}

Result<QByteArray> KeyedArchiver::archiveRootObject(const ArchiveObject &root, Plist::Format format)
{
    if (format == Plist::Format::Binary) {
        KeyedArchiver archiver;
        archiver.encodeObject(root, QStringLiteral("root"));
        archiver.releaseLookups();
        return archiver.binaryArchive();
    }
    const Result<PlistValue> plist = archivedPlist(root);
    if (!plist)
        return Error{plist.error()};
    return Plist::write(*plist, format);
}

Status KeyedArchiver::archiveRootObjectToFile(const ArchiveObject &root, const QString &path,
                                              Plist::Format format)
{
    if (format != Plist::Format::Binary) {
        const Result<PlistValue> plist = archivedPlist(root);
        if (!plist)
            return Error{plist.error()};
        return Plist::writeFile(path, *plist, format);
    }
    KeyedArchiver archiver;
    archiver.encodeObject(root, QStringLiteral("root"));
    if (archiver.hasFailed())
        return Error{archiver.m_error};
    archiver.releaseLookups();
    // Written as Plist::writeFile() writes a file, whole or not at all, but as the bytes are
    // made: a large archive is never held whole beside the objects it is made of.
    AtomicFile::Writer file(path);
    if (const Status opened = file.open(); !opened)
        return opened;
    const Status written = BinaryPlistWriter().writeKeyedArchive(
        PlistValue::dictionary(archiver.archiveDictionary(PlistValue::array())), archiver.m_objects,
        [&file](qint64 offset, QByteArrayView bytes) { return file.writeAt(offset, bytes); });
    if (!written)
        return written;
    return file.commit();
}

std::uint64_t KeyedArchiver::encodeReference(const ArchiveObject &object)
{
    if (object.isNull() || hasFailed())
        return 0;
    if (const PlistValue *value = object.asValue())
        return encodeValue(*value);

    const void *identity = object.identity();
    if (const auto found = m_archived.find(identity); found != m_archived.end())
        return found->second;
    // Take the object's place before encoding what it holds, so that a record that refers back
    // to itself (directly or through others) gets a reference instead of endless recursion.
    const std::uint64_t uid = appendPlace();
    m_archived.emplace(identity, uid);
    m_keepAlive.push_back(object);

    if (const std::shared_ptr<Archivable> record = object.toRecord())
        encodeRecord(uid, *record);
    else
        encodeContainer(uid, object);
    return uid;
}

std::uint64_t KeyedArchiver::encodeValue(const PlistValue &value)
{
    if (hasFailed())
        return 0;
    switch (value.type()) {
    case PlistValue::Type::Null: return 0;
    case PlistValue::Type::Array:
    case PlistValue::Type::Dictionary: break;
    default: return encodeScalar(value);
    }

    // A PlistValue's containers are shared between its copies, so the address of the contents
    // is the same for every copy of one container (see ArchiveObject::identity()).
    const bool isArray = value.isArray();
    const void *identity = isArray ? static_cast<const void *>(&value.toArray())
                                   : static_cast<const void *>(&value.toDictionary());
    if (const auto found = m_archived.find(identity); found != m_archived.end())
        return found->second;
    const std::uint64_t uid = appendPlace();
    m_archived.emplace(identity, uid);
    m_keepAlive.push_back(ArchiveObject(value));
    if (isArray)
        encodePlainArray(uid, value.toArray());
    else
        encodePlainDictionary(uid, value.toDictionary());
    return uid;
}

std::uint64_t KeyedArchiver::encodeScalar(const PlistValue &value)
{
    switch (value.type()) {
    case PlistValue::Type::String: return encodeString(value.toString(), &value);
    case PlistValue::Type::Boolean:
    case PlistValue::Type::Integer:
    case PlistValue::Type::Real:
    case PlistValue::Type::Data: return append(value);
    case PlistValue::Type::Date: {
        if (m_dateClass == 0)
            m_dateClass = classReference({QStringLiteral("NSDate"), QStringLiteral("NSObject")});
        m_objects.setDateClass(m_dateClass);
        const std::uint64_t uid = m_objects.appendDate(value.toDate());
        checkObjects();
        return uid;
    }
    case PlistValue::Type::Uid:
        failWithError(KeyedArchiverText::tr("A UID cannot be archived as an object of its own."));
        return 0;
    case PlistValue::Type::Null:
    case PlistValue::Type::Array:
    case PlistValue::Type::Dictionary: break;
    }
    return 0;
}

std::uint64_t KeyedArchiver::encodeString(const QString &string, const PlistValue *value)
{
    // Equal strings are one object, as a string constant is in Foundation.
    if (const auto found = m_strings.constFind(string); found != m_strings.cend())
        return found.value();
    const std::uint64_t uid = append(value ? *value : PlistValue::string(string));
    m_strings.insert(string, uid);
    return uid;
}

std::uint64_t KeyedArchiver::encodeKey(const QString &key)
{
    if (m_recentKeys.empty())
        m_recentKeys.resize(RecentKeyCount);
    // Keys are often literals lying side by side, so all the address's bits pick the slot.
    const std::uint64_t hash =
        (std::uint64_t(quintptr(key.constData())) ^ std::uint64_t(key.size())) * 0x9E3779B97F4A7C15ull;
    KeySlot &slot = m_recentKeys[size_t(hash >> 56) % RecentKeyCount];
    // The same address and length is the same text: the slot holds on to its text, so that
    // address is not given to another one meanwhile. A UID of 0 marks a slot not used yet.
    if (slot.uid != 0 && slot.text.constData() == key.constData() && slot.text.size() == key.size())
        return slot.uid;
    const std::uint64_t uid = encodeString(key, nullptr);
    slot = KeySlot{key, uid};
    return uid;
}

// Arrays and dictionaries are written as their mutable kinds: that is what the database holds,
// and both kinds read back the same. The references of a container go on m_references while its
// elements are encoded (which may add references of their own above them), keys and values of
// a dictionary in turn.
void KeyedArchiver::encodeContainer(std::uint64_t uid, const ArchiveObject &object)
{
    const size_t mark = m_references.size();
    if (object.isArray()) {
        const std::uint64_t classUid = arrayClass();
        const ArchiveObject::List list = object.toList();
        for (const ArchiveObject &item : list)
            m_references.push_back(encodeReference(item));
        setContainer(uid, classUid, mark, true);
    } else {
        const std::uint64_t classUid = dictionaryClass();
        const ArchiveObject::Entries entries = object.toEntries();
        for (const ArchiveObject::Entry &entry : entries) {
            m_references.push_back(encodeKey(entry.first));
            m_references.push_back(encodeReference(entry.second));
        }
        setContainer(uid, classUid, mark, false);
    }
}

// The same as encodeContainer() for a plain array, without making objects of its elements.
void KeyedArchiver::encodePlainArray(std::uint64_t uid, const PlistArray &array)
{
    const size_t mark = m_references.size();
    const std::uint64_t classUid = arrayClass();
    for (const PlistValue &item : array)
        m_references.push_back(encodeValue(item));
    setContainer(uid, classUid, mark, true);
}

void KeyedArchiver::encodePlainDictionary(std::uint64_t uid, const PlistDictionary &dictionary)
{
    const size_t mark = m_references.size();
    const std::uint64_t classUid = dictionaryClass();
    for (const PlistDictionary::Entry &entry : dictionary) {
        m_references.push_back(encodeKey(entry.first));
        m_references.push_back(encodeValue(entry.second));
    }
    setContainer(uid, classUid, mark, false);
}

// Makes object uid the container whose references lie on m_references from mark on, and takes
// them off.
void KeyedArchiver::setContainer(std::uint64_t uid, std::uint64_t classUid, size_t mark, bool isArray)
{
    const std::uint64_t *references = m_references.data() + mark;
    const size_t count = m_references.size() - mark;
    if (isArray)
        m_objects.setArray(uid, classUid, references, count);
    else
        m_objects.setDictionary(uid, classUid, references, count / 2);
    checkObjects();
    m_references.resize(mark);
}

void KeyedArchiver::encodeRecord(std::uint64_t uid, const Archivable &record)
{
    const std::uint64_t classUid = recordClassReference(record);
    if (classUid == 0)
        return;
    if (m_records == m_recordEntries.size())
        m_recordEntries.emplace_back();
    // By index: the lists move when records inside this one add lists of their own.
    const size_t level = m_records++;
    m_recordEntries[level].clear();
    m_recordEntries[level].push_back({ClassKey, PlistValue::uid(classUid)});
    record.encodeWithCoder(*this);
    --m_records;
    m_objects.setRecord(uid, m_recordEntries[level]);
    checkObjects();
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

// The description of a record's class, or 0 (and the archive fails) for a record that names
// no class. A class names the same hierarchy for all its objects, so the hierarchy is asked for
// once per class; the class name is checked for every record all the same, as the name is what
// a reader goes by.
std::uint64_t KeyedArchiver::recordClassReference(const Archivable &record)
{
    const QString name = record.className();
    const std::type_index type(typeid(record));
    if (const auto found = m_recordClasses.find(type);
        found != m_recordClasses.end() && found->second.name == name)
        return found->second.uid;
    const QStringList classes = record.classHierarchy();
    if (classes.isEmpty() || classes.first().isEmpty()) {
        failWithError(KeyedArchiverText::tr("An object without a class name cannot be archived."));
        return 0;
    }
    const std::uint64_t uid = classReference(classes);
    m_recordClasses.insert_or_assign(type, RecordClass{name, uid});
    return uid;
}

std::uint64_t KeyedArchiver::arrayClass()
{
    if (m_arrayClass == 0)
        m_arrayClass = classReference(
            {QStringLiteral("NSMutableArray"), QStringLiteral("NSArray"), QStringLiteral("NSObject")});
    return m_arrayClass;
}

std::uint64_t KeyedArchiver::dictionaryClass()
{
    if (m_dictionaryClass == 0)
        m_dictionaryClass = classReference({QStringLiteral("NSMutableDictionary"),
                                            QStringLiteral("NSDictionary"), QStringLiteral("NSObject")});
    return m_dictionaryClass;
}

std::uint64_t KeyedArchiver::append(PlistValue value)
{
    const std::uint64_t uid = m_objects.appendValue(std::move(value));
    checkObjects();
    return uid;
}

std::uint64_t KeyedArchiver::appendPlace()
{
    const std::uint64_t uid = m_objects.appendPlace();
    checkObjects();
    return uid;
}

void KeyedArchiver::checkObjects()
{
    if (!m_objects.isValid())
        failWithError(KeyedArchiverText::tr("The archive has too many objects."));
}

void KeyedArchiver::store(const QString &key, PlistValue &&value)
{
    if (hasFailed())
        return;
    // Coder keys beginning with "$" would clash with the archive's own keys ("$class"), so
    // Foundation escapes them with another "$"; the unarchiver takes it off again.
    const QString stored = key.startsWith(QLatin1Char('$')) ? QLatin1Char('$') + key : key;
    if (m_records == 0) {
        m_top.insert(stored, value);
        return;
    }
    // As PlistDictionary::insert(): a key encoded again keeps its place.
    std::vector<KeyedArchiveObjects::Entry> &entries = m_recordEntries[m_records - 1];
    for (KeyedArchiveObjects::Entry &entry : entries) {
        if (entry.key == stored) {
            entry.value = std::move(value);
            return;
        }
    }
    entries.push_back({stored, std::move(value)});
}
