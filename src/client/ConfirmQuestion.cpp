/*
 * Builds the wording of a confirmation question from a folder's settings and the items a check
 * wants to act on. forFolder picks the question from the folder's stored action, marks only the
 * delete question as destructive, and lists the items by their names within the watched folder.
 */
#include "ConfirmQuestion.h"

#include <QCoreApplication>

#include "Folder.h"
#include "Keys.h"
#include "Paths.h"
#include "Values.h"

namespace {

// Texts a person reads, in the log or on screen.
struct ConfirmQuestionText
{
    Q_DECLARE_TR_FUNCTIONS(ConfirmQuestion)
};

} // namespace

using namespace Qt::StringLiterals;

namespace {

// The item as the user knows it inside the watched folder ("sub/old.zip" with deep checking).
QString relativeName(const QString &folderPath, const QString &itemPath)
{
    // The slash is added so that "/a/b" does not claim "/a/bc/x"; a path outside the folder is
    // returned whole.
    const QString prefix = folderPath.endsWith(u'/') ? folderPath : folderPath + u'/';
    return itemPath.startsWith(prefix) ? itemPath.mid(prefix.size()) : itemPath;
}

} // namespace

ConfirmQuestion ConfirmQuestion::forFolder(const Folder &folder, const QStringList &itemPaths)
{
    const QString folderName = Paths::displayName(folder.path());
    // One item is named and several are counted: "“old.zip” from “Downloads”" against "3 items
    // from “Downloads”".
    const QString what =
        itemPaths.size() == 1
            ? ConfirmQuestionText::tr("“%1” from “%2”")
                  .arg(relativeName(folder.path(), itemPaths.first()), folderName)
            : ConfirmQuestionText::tr("%1 items from “%2”").arg(itemPaths.size()).arg(folderName);

    ConfirmQuestion question;
    switch (Values::toInt(folder.data().value(TheActionKey))) {
    case 1:
        question.text = ConfirmQuestionText::tr("Delete %1 for good?").arg(what);
        question.destructive = true;
        break;
    case 2: {
        const QString destination =
            Paths::standardized(Values::toString(folder.data().value(TheMoveToFolderKey)));
        question.text =
            ConfirmQuestionText::tr("Move %1 into “%2”?").arg(what, Paths::displayName(destination));
        break;
    }
    case 0: question.text = ConfirmQuestionText::tr("Move %1 to the Trash?").arg(what); break;
    default: question.text = ConfirmQuestionText::tr("Act on %1?").arg(what); break;
    }
    question.informative =
        question.destructive
            ? ConfirmQuestionText::tr("The folder is set to ask first. Deleted items cannot be put back. "
                                      "With No, the items stay where they are.")
            : ConfirmQuestionText::tr(
                  "The folder is set to ask first. With No, the items stay where they are.");

    QStringList lines;
    // At most MaxListed names go into the details; past that a last line counts the rest, so
    // MaxListed + 2 items end with "… and 2 more".
    for (qsizetype i = 0; i < itemPaths.size() && i < MaxListed; ++i)
        lines << relativeName(folder.path(), itemPaths.at(i));
    if (itemPaths.size() > MaxListed)
        lines << ConfirmQuestionText::tr("… and %1 more").arg(itemPaths.size() - MaxListed);
    question.details = lines.join(u'\n');
    return question;
}
