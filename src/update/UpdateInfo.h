#pragma once

#include "Result.h"

#include <QByteArray>
#include <QString>

class PlistValue;

// The update information file the maker's web server offers ("tidewickx.plist"): a property list
// (any format) whose top level is a dictionary with the newest version, its release notes, its
// download size as display text and its download addresses.
struct UpdateInfo
{
    double version = 0;
    QString releaseNotes;
    QString fileSize;
    QString downloadUrl; // the first address; the file must give at least one

    // The file's contents, or an error when they are no property list, not a dictionary, or give
    // no download address (a list of texts whose first one is not empty).
    static Result<UpdateInfo> parse(const QByteArray &bytes);

    // A version as a decimal number: a number as it is, a text by its leading decimal number
    // ("1.10" reads as 1.1, "2.0.1" as 2.0); anything else reads as 0.
    static double decimalVersion(const PlistValue &value);
    static double decimalVersion(const QString &text);
};
