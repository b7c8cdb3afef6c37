#pragma once

// Descriptors 0, 1 and 2 are where a program reads and writes its standard streams. Started with
// one of them closed (cron or a careless launcher may do that), the next file the program opens
// would take its number: the log and every warning would then be written into that file, the
// journal or the database, say. Called first thing in main, before anything is opened.
namespace StandardDescriptors {

// Opens /dev/null on each of 0, 1 and 2 that is closed. Answers false when one could not be
// opened (the program should stop then, before it opens anything else).
bool ensureOpen();

} // namespace StandardDescriptors
