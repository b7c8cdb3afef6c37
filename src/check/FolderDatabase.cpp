#include "FolderDatabase.h"

#include "Folder.h"
#include "KeyedUnarchiver.h"
#include "Keys.h"
#include "Values.h"

#include <QList>

#include <utility>

namespace FolderDatabase {

Result<Loaded> read(const QString &path, const QString &home)
{
    Loaded loaded;
    QList<std::pair<std::shared_ptr<Folder>, PlistValue>> switched;
    ArchiveClassRegistry classes = Database::registry(home, &loaded.aliasWasChanged);
    const ArchiveClassRegistry::Factory decodeFolder = *classes.factory(QStringLiteral("Folder"));
    classes.registerClass(
        QStringLiteral("Folder"),
        [&switched, decodeFolder](KeyedUnarchiver &coder) -> Result<std::shared_ptr<Archivable>> {
            const PlistValue wasOn = coder.decodeDictionary(FolderDataCoderKey).value(TheEnabledKey);
            Result<std::shared_ptr<Archivable>> record = decodeFolder(coder);
            if (record.ok()) {
                auto folder = std::dynamic_pointer_cast<Folder>(record.value());
                if (folder && Values::toBool(wasOn) && !folder->isEnabled())
                    switched.append({folder, wasOn});
            }
            return record;
        });
    const Result<ArchiveObject> root = KeyedUnarchiver::unarchiveFile(path, classes);
    if (!root)
        return Error{root.error()};
    if (!root->isArray())
        return Error{QStringLiteral("The file holds no folder list: its root object is not an array.")};
    bool ok = false;
    loaded.folders = root->recordsAs<Folder>(&ok);
    if (!ok)
        return Error{QStringLiteral("The folder list holds something other than folders.")};
    for (const auto &[folder, wasOn] : std::as_const(switched)) {
        folder->data().insert(TheEnabledKey, wasOn);
        loaded.notFound.insert(folder.get());
    }
    return loaded;
}

} // namespace FolderDatabase
