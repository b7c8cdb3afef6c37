#pragma once

#include <QString>
#include <QStringList>

// The records' texts: looked up in the application's translations with the English text as the
// key, then filled in.
namespace Texts {

// The translation of an English text (the text itself when there is none).
QString tr(const char *context, const char *english);

// Fills a format in which "%@" stands for a text and "%d" for a whole number, in the order given.
// A placeholder without an argument is left empty; surplus arguments are ignored.
QString fill(const QString &format, const QStringList &args);

} // namespace Texts
