#pragma once

// For the tests of the file services and of the code that uses them: files with chosen dates, a
// picture of a tree to compare before and after, a file-system seam whose single steps can be made
// to fail, and a second mount where the machine allows one.

#include "HookedOps.h"
#include "TestFiles.h"
#include "TmpfsMount.h"

namespace Fixtures {

using ::TmpfsMount;
using TestFiles::makeFile;
using TestFiles::readAll;
using TestFiles::setModified;
using TestFiles::snapshot;

} // namespace Fixtures
