#pragma once

#include "FileOps.h"

#include <QString>

#include <functional>

// Cleans up after a check that was stopped in the middle of an action (killed, or the machine went
// down), from what its journal says. An action the journal began but never finished may have left
// - the hidden copy of a move to another file system (the journal names it before it is made,
//   and says whether it was complete), and
// - the Trash information written for an item just before it was to go to the Trash.
// While the item itself is still where it was, these are leftovers, and go. A copy whose original
// is gone is the only copy and stays, and the log says where it is. Nothing the journal does not
// name as this program's unfinished work is ever touched. Cleaned-up actions are marked in the
// journal as not done, so putting the last check back does not look for them.
namespace Leftovers {

// Answers how many leftovers were removed; says what it did (and what it left) through log.
int cleanUp(const QString &journalPath, FileOps &ops, const std::function<void(const QString &)> &log);

} // namespace Leftovers
