#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

class Bert;
class QObject;

// What the user typed into a field of the windows, checked when editing ends: whole numbers in a
// range (the schedule's minute, hour and day) and a typed folder path. It decides which
// explanation or question the user gets; the widgets only show and ask.
class FieldChecks
{
    Q_DECLARE_TR_FUNCTIONS(FieldChecks)

public:
    // The fields' tags; the messages are chosen by them.
    static constexpr int CustomCronTag = 300;
    static constexpr int MinuteTag = 301;
    static constexpr int HourTag = 302;
    static constexpr int DayTag = 303;
    static constexpr int FolderPathTag = 304;
    static constexpr int WholeNumberTag = 305; // zero or more
    static constexpr int DaysTag = 306;        // one day to two weeks

    // The number when the text is a single whole number from minimum to maximum: ASCII digits
    // only, blanks around it allowed; no sign, no fraction, no exponent, nothing else.
    static std::optional<qint64> wholeNumber(const QString &text, qint64 minimum, qint64 maximum);

    // None when the text is accepted; otherwise the explanation for the panel, which is empty
    // for a tag without one.
    static std::optional<QString> numberProblem(int tag, const QString &text, qint64 minimum, qint64 maximum);
    // The panel's title for a rejected number, and its message by the field's tag (empty for tags
    // without one, the folder path's included).
    static QString rejectedNumberTitle();
    static QString rejectedNumberMessage(int tag);

    // What the check of a typed folder path ended in.
    enum class FolderPathOutcome {
        Empty,       // nothing typed: nothing to check
        Folder,      // an existing folder
        NotAFolder,  // something else is there; the user was told
        LeftMissing, // no such folder, and the user did not want it made
        Created,     // no such folder; made on the user's "Create"
        NotCreated,  // no such folder, and making it failed; the user was told
    };

    // The place on disk a typed folder path names. The field shows paths in the home folder with
    // "~", so a leading "~" or "~/" stands for the home folder; a relative path is taken in the
    // home folder, where cron starts the checking client that reads it. Nothing else changes
    // (blanks stay, "~user" is a name).
    static QString folderOnDisk(const QString &typed, const QString &home);

    // Checks a typed folder path and asks or tells the user through bert, with the alerts
    // belonging to attachedTo. A missing folder is made (one level only) when the user chooses
    // "Create". The text itself is never changed. Without bert nothing is asked, so nothing is
    // made.
    static FolderPathOutcome checkFolderPath(const QString &typed, const QString &home, Bert *bert,
                                             QObject *attachedTo);
};
