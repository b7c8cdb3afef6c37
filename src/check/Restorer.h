#pragma once

#include "FileOps.h"
#include "Result.h"

#include <QString>

#include <functional>

// Puts the items of the last check back where they were, from its journal: items in the Trash
// (their .trashinfo removed afterwards) and items in a "Moved To" folder. Nothing is overwritten:
// when the original place is taken the item gets the next free name there ("name 2.ext"), and
// a missing original folder is made again. Items deleted for good are reported as lost to
// restoring, and so is an item that is no longer where the journal says (or is another file
// now). Folders the check made (dated folders) are removed when they are empty again.
//
// It takes the check lock, as a check does: putting back while a check runs would race it. It does
// not write the database.
namespace Restorer {

// Waits for a running check, polling stopWaiting (when given) to give up; waiting is called once
// when it has to wait (by default a line is logged).
Result<int> restoreLast(const QString &databasePath, FileOps &ops,
                        const std::function<void(const QString &)> &log,
                        const std::function<bool()> &stopWaiting = {},
                        const std::function<void()> &waiting = {});

} // namespace Restorer
