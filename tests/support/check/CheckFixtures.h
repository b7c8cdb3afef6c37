#pragma once

// Shared by the checking engine's tests: files with chosen dates, folder records with chosen
// rules, the folder database written and read back, a picture of a tree to compare before and
// after, a file-system seam whose single steps can be made to fail, and a second mount where the
// machine allows one. The suites that run whole checks build on CheckSuite.

#include "Database.h"
#include "FileFixtures.h"
#include "FileOps.h"
#include "Folder.h"
#include "Keys.h"
#include "Rule.h"
#include "TestFiles.h"
#include "TmpfsMount.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Fixtures {

std::shared_ptr<Rule> ageRule(double value, int unit);
std::shared_ptr<Rule> nameRule(const QString &text, int part = 0, bool invert = false);

// A folder record for path (made on disk) with the given rules, then the given data values (set
// after the record computed its own, so a test can set "once" as it likes).
std::shared_ptr<Folder> folder(const QString &path, const QString &home, Folder::Rules rules,
                               const QList<std::pair<QString, PlistValue>> &values = {});

bool writeDatabase(const QString &path, const Database::Folders &folders);
// The folders of the database at path; none when it cannot be read.
Database::Folders readDatabase(const QString &path, const QString &home);

// The items recorded for a folder ("fist"), by file name.
QMap<QString, std::shared_ptr<Item>> recordedItems(const Folder &folder);

} // namespace Fixtures
