#pragma once

#include <QByteArray>
#include <QString>

// How paths and errors read in the checking programs' log: one line per action, so a path is
// quoted and a line break or another control character inside it is written as an escape ("\n",
// "\x1b") instead of breaking the line.
namespace LogText {

QString quoted(const QString &path);
QString quoted(const QByteArray &nativePath);
// The system's text for an errno value ("No space left on device").
QString systemError(int error);

} // namespace LogText
