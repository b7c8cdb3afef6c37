/*
 * Pairs the folders of two lists by path and creation date and copies the client's keys from one
 * list into the other. copyFindings indexes the source rows by path, then walks the target in
 * order, giving each target folder the first still-unused source folder that isSameFolder accepts;
 * copyKeys then copies the items and the client's data keys and rebuilds the item count.
 */
#include "FolderMerge.h"

#include "Keys.h"

#include <QHash>

namespace FolderMerge {
namespace {

// The keys of a folder's data that the client writes.
const QString ClientDataKeys[] = {TheLastOutCountKey, TheLastTouchedKey};

void copyKeys(const Folder &from, Folder &into)
{
    into.setItems(from.items());
    for (const QString &key : ClientDataKeys) {
        // A key the source lacks is removed from the target too, so findings that the last check
        // cleared do not linger.
        if (const PlistValue *value = from.data().find(key))
            into.data().insert(key, *value);
        else
            into.data().remove(key);
    }
    into.updateItemCount();
}

} // namespace

bool isSameFolder(const Folder &a, const Folder &b)
{
    if (a.path() != b.path())
        return false;
    const PlistValue *createdA = a.data().find(TheTypeKey);
    const PlistValue *createdB = b.data().find(TheTypeKey);
    // A date on one side only means different folders; no date on either side counts as equal.
    if (!createdA || !createdB)
        return !createdA && !createdB;
    return *createdA == *createdB;
}

QList<qsizetype> copyFindings(const Database::Folders &from, Database::Folders &into)
{
    // The candidates by path, in their order, so that each is used once.
    QHash<QString, QList<qsizetype>> unused;
    for (qsizetype i = 0; i < from.size(); ++i)
        unused[from.at(i)->path()].append(i);

    QList<qsizetype> took;
    for (qsizetype i = 0; i < into.size(); ++i) {
        Folder &folder = *into.at(i);
        const auto candidates = unused.find(folder.path());
        if (candidates == unused.end())
            continue;
        for (qsizetype c = 0; c < candidates->size(); ++c) {
            const Folder &source = *from.at(candidates->at(c));
            if (!isSameFolder(source, folder))
                continue;
            copyKeys(source, folder);
            // Dropping the used candidate lets a second folder with the same path and date pair
            // with the next source folder in order.
            candidates->removeAt(c);
            took.append(i);
            break;
        }
    }
    return took;
}

} // namespace FolderMerge
