#pragma once

#include <QString>
#include <QStringList>

// The records' texts are looked up with QCoreApplication::translate (so that lupdate finds them),
// the English text being the key; this fills them in.
namespace Texts {

// Fills a format in which "%@" stands for a text and "%d" for a whole number, in the order given.
// A placeholder without an argument is left empty; surplus arguments are ignored.
QString fill(const QString &format, const QStringList &args);

} // namespace Texts
