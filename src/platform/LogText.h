#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// How paths and errors read in the checking programs' log: one line per action, so a path is
// quoted and a line break or another control character inside it is written as an escape ("\n",
// "\x1b") instead of breaking the line.
namespace LogText {

// The quotes around a path, in UTF-8.
inline constexpr char OpenQuoteUtf8[] = "\xE2\x80\x9C";  // “
inline constexpr char CloseQuoteUtf8[] = "\xE2\x80\x9D"; // ”

QString quoted(const QString &path);
QString quoted(const QByteArray &nativePath);
// Appends quoted(nativePath) to text.
void appendQuoted(QString *text, const QByteArray &nativePath);
// Appends quoted(nativePath) as UTF-8 to line when the path is printable ASCII (nothing to decode
// nor to escape) and answers true; otherwise appends nothing and answers false.
bool appendQuotedPlain(std::string *line, QByteArrayView nativePath);
// Whether a character is written escaped in a log line: a control character (C0, DEL, C1) or the
// Unicode line or paragraph separator.
inline bool needsEscape(char16_t c)
{
    return c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == 0x2028 || c == 0x2029;
}
// Whether every byte is printable ASCII (0x20 to 0x7e).
bool isPrintableAscii(QByteArrayView bytes);
// The system's text for an errno value ("No space left on device").
QString systemError(int error);

} // namespace LogText
