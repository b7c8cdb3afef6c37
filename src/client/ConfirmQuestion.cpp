#include "ConfirmQuestion.h"

#include "Folder.h"
#include "Keys.h"
#include "Paths.h"
#include "Values.h"

using namespace Qt::StringLiterals;

namespace {

// The item as the user knows it inside the watched folder ("sub/old.zip" with deep checking).
QString relativeName(const QString &folderPath, const QString &itemPath)
{
    const QString prefix = folderPath.endsWith(u'/') ? folderPath : folderPath + u'/';
    return itemPath.startsWith(prefix) ? itemPath.mid(prefix.size()) : itemPath;
}

} // namespace

ConfirmQuestion ConfirmQuestion::forFolder(const Folder &folder, const QStringList &itemPaths)
{
    const QString folderName = Paths::displayName(folder.path());
    const QString what =
        itemPaths.size() == 1
            ? u"“%1” from “%2”"_s.arg(relativeName(folder.path(), itemPaths.first()), folderName)
            : u"%1 items from “%2”"_s.arg(itemPaths.size()).arg(folderName);

    ConfirmQuestion question;
    switch (Values::toInt(folder.data().value(TheActionKey))) {
    case 1:
        question.text = u"Delete %1 for good?"_s.arg(what);
        question.destructive = true;
        break;
    case 2: {
        const QString destination =
            Paths::standardized(Values::toString(folder.data().value(TheMoveToFolderKey)));
        question.text = u"Move %1 into “%2”?"_s.arg(what, Paths::displayName(destination));
        break;
    }
    case 0: question.text = u"Move %1 to the Trash?"_s.arg(what); break;
    default: question.text = u"Act on %1?"_s.arg(what); break;
    }
    question.informative = question.destructive
                               ? u"The folder is set to ask first. Deleted items cannot be put back. "
                                 u"With No, the items stay where they are."_s
                               : u"The folder is set to ask first. With No, the items stay where they are."_s;

    QStringList lines;
    for (qsizetype i = 0; i < itemPaths.size() && i < MaxListed; ++i)
        lines << relativeName(folder.path(), itemPaths.at(i));
    if (itemPaths.size() > MaxListed)
        lines << u"… and %1 more"_s.arg(itemPaths.size() - MaxListed);
    question.details = lines.join(u'\n');
    return question;
}
