#pragma once

#include <QString>
#include <QStringList>

class Folder;

// What the client asks before acting on a folder set to ask first ("conf"): which action, on which
// items. Deciding the words lives here, without widgets; the progress window only shows them.
struct ConfirmQuestion
{
    QString text;             // "Move 3 items from “Downloads” to the Trash?"
    QString informative;      // why the question comes, and what No does
    QString details;          // the items, one a line, relative to the folder
    bool destructive = false; // deleting for good: No is the default answer

    // At most this many items are listed; the rest are counted.
    static constexpr qsizetype MaxListed = 200;

    static ConfirmQuestion forFolder(const Folder &folder, const QStringList &itemPaths);
};
