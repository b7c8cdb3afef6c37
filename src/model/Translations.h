#pragma once

#include <QString>

// The user interface's language: Tidewick's translation (tidewick_<language>.qm in the bundle's
// Resources/translations) and Qt's own for the standard buttons, chosen by the locale (the system's,
// from LANGUAGE, LC_ALL, LC_MESSAGES and LANG, unless a program set another as QLocale's default).
// English, the source language, needs no file.
namespace Translations {

// Installs the translations for QLocale() on the running application, replacing any installed
// before; answers the language installed ("sv"), or an empty text for English.
QString install(const QString &folder);

// Finds the bundle's translations from the folder of the running executable, wherever in the bundle
// it lies (Contents/MacOS, Contents/Resources, or a bundle inside Resources), and installs them.
QString installForExecutable();

// The folder of translations nearest above executableFolder; empty when there is none.
QString folderAbove(const QString &executableFolder);

// The language installed last ("sv"); empty for English.
QString language();

} // namespace Translations
