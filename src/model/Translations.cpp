#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's standard buttons (QDialogButtonBox, QMessageBox) that Tidewick's windows show. Qt's own
// translations carry them where they exist for the language (qtbase_<language>.qm); Debian's Qt 6.4
// has only the older, combined catalog for Swedish (qt_sv.qm), which lacks them, so Tidewick's
// translation carries them too.
[[maybe_unused]] constexpr const char *StandardButtons[] = {
    QT_TRANSLATE_NOOP("QPlatformTheme", "OK"),    QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Close"), QT_TRANSLATE_NOOP("QPlatformTheme", "&Yes"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&No"),
};

struct Installed
{
    QTranslator *ours = nullptr;
    QTranslator *qts = nullptr;
    QString language;
};

Installed &installed()
{
    static Installed state;
    return state;
}

void remove(QTranslator *&translator)
{
    if (!translator)
        return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
}

} // namespace

namespace Translations {

QString install(const QString &folder)
{
    Installed &state = installed();
    remove(state.ours);
    remove(state.qts);
    state.language.clear();

    auto ours = new QTranslator(QCoreApplication::instance());
    if (folder.isEmpty() || !ours->load(QLocale(), QStringLiteral("tidewick"), QStringLiteral("_"), folder)) {
        delete ours;
        return QString();
    }
    QCoreApplication::installTranslator(ours);
    state.ours = ours;
    // "sv_SE" or "sv": the help book and Qt's texts go by the language alone.
    state.language = ours->language().section(u'_', 0, 0).section(u'-', 0, 0);

    // Qt's own texts (the standard buttons) in the same language, never in one Tidewick lacks.
    auto qts = new QTranslator(QCoreApplication::instance());
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale language(state.language);
    if (qts->load(language, QStringLiteral("qtbase"), QStringLiteral("_"), qtFolder) ||
        qts->load(language, QStringLiteral("qt"), QStringLiteral("_"), qtFolder)) {
        QCoreApplication::installTranslator(qts);
        state.qts = qts;
    } else {
        delete qts;
    }
    return state.language;
}

QString folderAbove(const QString &executableFolder)
{
    // Contents/MacOS -> ../Resources/translations; Resources/Mirefall -> translations;
    // Resources/Tidewick Client.app/Contents/MacOS -> ../../../translations.
    QDir dir(executableFolder);
    for (int level = 0; level < 5; ++level) {
        for (const QString &candidate :
             {QStringLiteral("translations"), QStringLiteral("Resources/translations")}) {
            const QFileInfo info(dir.filePath(candidate));
            if (info.isDir())
                return info.absoluteFilePath();
        }
        if (!dir.cdUp())
            break;
    }
    return QString();
}

QString installForExecutable()
{
    return install(folderAbove(QCoreApplication::applicationDirPath()));
}

QString language()
{
    return installed().language;
}

} // namespace Translations
