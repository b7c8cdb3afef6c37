/*
 * Checks what the user typed into a field. wholeNumber accepts a trimmed run of ASCII digits
 * inside a range, and numberProblem and rejectedNumberMessage turn a rejection into the text
 * chosen by the field's tag. folderOnDisk maps a typed path to a place on disk. checkFolderPath
 * then classifies that place and, through bert, tells the user what is there or offers to create
 * the folder.
 */
#include "FieldChecks.h"

#include "Bert.h"
#include "Paths.h"

#include <QDir>
#include <QFileInfo>

std::optional<qint64> FieldChecks::wholeNumber(const QString &text, qint64 minimum, qint64 maximum)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    // Every character must be a digit, so a sign, a decimal point, an exponent or a blank inside
    // the text rejects it.
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    // Leading zeros do not make a number too long to read.
    qsizetype first = 0;
    // The loop keeps the last character, so "000" is read as "0" and " 007 " as 7.
    while (first < digits.size() - 1 && digits.at(first) == u'0')
        ++first;
    bool ok = false;
    const qint64 number = QStringView(digits).mid(first).toLongLong(&ok);
    // A number too large for qint64 fails to convert and is rejected like one out of range.
    if (!ok || number < minimum || number > maximum)
        return std::nullopt;
    return number;
}

std::optional<QString> FieldChecks::numberProblem(int tag, const QString &text, qint64 minimum,
                                                  qint64 maximum)
{
    if (wholeNumber(text, minimum, maximum))
        return std::nullopt;
    // Tags without a message, such as FolderPathTag, still reject the text: the optional then
    // holds an empty string, not nothing.
    return rejectedNumberMessage(tag);
}

QString FieldChecks::rejectedNumberTitle()
{
    return tr("Please enter a valid number.");
}

QString FieldChecks::rejectedNumberMessage(int tag)
{
    switch (tag) {
    case MinuteTag: return tr("For minutes, enter a single number in the range from 0 to 59.");
    case HourTag: return tr("For hours, enter a single number in the range from 0 to 23.");
    case DayTag: return tr("For days, enter a single number in the range from 1 to 31.");
    case WholeNumberTag: return tr("Enter a single positive number or zero.");
    case DaysTag: return tr("Enter a single number in the range from 1 to 14 (one day to two weeks).");
    default: return {};
    }
}

QString FieldChecks::folderOnDisk(const QString &typed, const QString &home)
{
    // For example, with home /home/u, "~/Docs" and "Docs" both give /home/u/Docs, "~user" counts
    // as relative and gives /home/u/~user, and "/tmp" is kept as it is.
    if (typed == u'~')
        return home;
    if (typed.startsWith(QStringLiteral("~/")))
        return home + typed.mid(1);
    if (QDir::isRelativePath(typed))
        return home + u'/' + typed;
    return typed;
}

FieldChecks::FolderPathOutcome FieldChecks::checkFolderPath(const QString &typed, const QString &home,
                                                            Bert *bert, QObject *attachedTo)
{
    if (typed.isEmpty())
        return FolderPathOutcome::Empty;
    const QString path = folderOnDisk(typed, home);
    const QString name = Paths::displayName(path);
    const QFileInfo found(path);
    // QFileInfo follows symbolic links, so a link to a folder counts as a folder.
    if (found.isDir())
        return FolderPathOutcome::Folder;
    if (found.exists()) {
        if (bert) {
            bert->alertMessage(tr("%1 is not a folder - it is a file.").arg(name),
                               tr("You must specify an existing folder. Use may use the \"Select Folder\" "
                                  "button to navigate to a folder."),
                               std::nullopt, std::nullopt, 0, attachedTo, QString());
        }
        return FolderPathOutcome::NotAFolder;
    }
    // The OK button leaves things as they are, so it carries the shared Cancel title; "Create" is
    // the cancel button and answers 0.
    const int answer =
        bert ? bert->alertMessage(tr("The folder %1 does not exist.").arg(name),
                                  tr("You must specify an existing folder. Use may use the \"Select Folder\" "
                                     "button to navigate to a folder, or you can create a new folder now."),
                                  Bert::AlertCancelButtonTitle(), tr("Create"), 0, attachedTo, QString())
             : 1;
    // Without bert the answer is 1, so nothing is created and the outcome is LeftMissing.
    if (answer != 0)
        return FolderPathOutcome::LeftMissing;
    // One level only: a folder inside a missing folder is not made, the parents are not guessed.
    if (QDir().mkdir(path))
        return FolderPathOutcome::Created;
    // Reached only after bert answered 0, so bert is present here.
    bert->alertMessage(tr("Unable to create folder %1").arg(name),
                       tr("You may not have the required access rights to create a folder here. Please "
                          "investigate in your file manager."),
                       std::nullopt, std::nullopt, 0, attachedTo, QString());
    return FolderPathOutcome::NotCreated;
}
