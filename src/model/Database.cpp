/*
 * Reads and writes the folder database with the keyed archiver and unarchiver, decoding through a
 * class registry built anew for each read. Both read paths funnel into contentsOf, which checks
 * that the root is an array of Folder records before handing them out, and both write paths
 * archive the folder list as an array of records.
 */
#include "Database.h"

#include "KeyedArchiver.h"
#include "KeyedUnarchiver.h"
#include "Plist.h"

#include <QCoreApplication>

namespace {

// Texts a person reads, in the log or on screen.
struct DatabaseText
{
    Q_DECLARE_TR_FUNCTIONS(Database)
};

} // namespace

namespace Database {
namespace {

// An unarchiver error passes through unchanged; only a root that decoded is checked for its shape.
Result<Contents> contentsOf(const Result<ArchiveObject> &root)
{
    if (!root)
        return Error{root.error()};
    if (!root->isArray())
        return Error{DatabaseText::tr("The file holds no folder list: its root object is not an array.")};
    bool ok = false;
    // recordsAs reports through ok whether the elements could be taken as folders; a false answer
    // rejects the whole file instead of keeping the entries that did decode.
    Folders folders = root->recordsAs<Folder>(&ok);
    if (!ok)
        return Error{DatabaseText::tr("The folder list holds something other than folders.")};
    return Contents{std::move(folders)};
}

} // namespace

// Each class name maps to its type's decode; the write paths below do not use this table.
ArchiveClassRegistry registry()
{
    ArchiveClassRegistry classes;
    classes.registerClass(QStringLiteral("Folder"),
                          [](KeyedUnarchiver &coder) -> Result<std::shared_ptr<Archivable>> {
                              return std::shared_ptr<Archivable>(Folder::decode(coder));
                          });
    classes.registerClass(QStringLiteral("Rule"),
                          [](KeyedUnarchiver &coder) -> Result<std::shared_ptr<Archivable>> {
                              return std::shared_ptr<Archivable>(Rule::decode(coder));
                          });
    classes.registerClass(QStringLiteral("Item"),
                          [](KeyedUnarchiver &coder) -> Result<std::shared_ptr<Archivable>> {
                              return std::shared_ptr<Archivable>(Item::decode(coder));
                          });
    return classes;
}

Result<Contents> read(const QByteArray &bytes)
{
    return contentsOf(KeyedUnarchiver::unarchive(bytes, registry()));
}

Result<Contents> readFile(const QString &path)
{
    return contentsOf(KeyedUnarchiver::unarchiveFile(path, registry()));
}

Result<QByteArray> encode(const Folders &folders)
{
    return KeyedArchiver::archiveRootObject(ArchiveObject::records(folders));
}

Status writeFile(const QString &path, const Folders &folders)
{
    return KeyedArchiver::archiveRootObjectToFile(ArchiveObject::records(folders), path);
}

} // namespace Database
