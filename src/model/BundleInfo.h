#pragma once

#include "Result.h"

#include <QString>

// What the application's Info.plist says about it: its name and version, the help book, and where
// its maker can be reached (the home page, also the base of the update file's address, and the
// support e-mail address). The addresses are chosen when the bundle is built.
struct BundleInfo
{
    QString name;
    QString shortVersion;
    QString helpBookName;
    QString homePage;
    QString supportAddress;

    // Reads the Info.plist at path. A key that is missing or not a text stays empty; a file that
    // cannot be read is an error.
    static Result<BundleInfo> read(const QString &infoPlistPath);
};
