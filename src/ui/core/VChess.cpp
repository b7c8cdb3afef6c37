/*
 * Loads the schedule names from check.plist in the resources folder and maps a numeric index to
 * the translated name. When the file cannot be read or does not hold an array, the constructor
 * records m_loadError and leaves the list empty, so every lookup finds nothing. transformedValue
 * turns a QVariant into an index through TransformerValues::indexValue and answers the name, or an
 * invalid QVariant.
 */
#include "VChess.h"

#include <Plist.h>

#include <QCoreApplication>
#include <QDir>

namespace {

// The names in check.plist, for lupdate: the file holds them in English and they are looked up
// when shown.
[[maybe_unused]] constexpr const char *ScheduleNames[] = {
    QT_TRANSLATE_NOOP("check", "every minute"),
    QT_TRANSLATE_NOOP("check", "every 5 minutes"),
    QT_TRANSLATE_NOOP("check", "every 10 minutes"),
    QT_TRANSLATE_NOOP("check", "every 15 minutes"),
    QT_TRANSLATE_NOOP("check", "every 30 minutes"),
    QT_TRANSLATE_NOOP("check", "once an hour"),
    QT_TRANSLATE_NOOP("check", "every 2 hours"),
    QT_TRANSLATE_NOOP("check", "every 3 hours"),
    QT_TRANSLATE_NOOP("check", "every 6 hours"),
    QT_TRANSLATE_NOOP("check", "twice a day"),
    QT_TRANSLATE_NOOP("check", "once a day"),
    QT_TRANSLATE_NOOP("check", "every other day"),
    QT_TRANSLATE_NOOP("check", "once a week"),
    QT_TRANSLATE_NOOP("check", "every 2 weeks"),
    QT_TRANSLATE_NOOP("check", "once a month"),
    QT_TRANSLATE_NOOP("check", "every minute, on every day of the month"),
};

} // namespace

VChess::VChess(const QString &resourcesDir)
{
    const QString path = QDir(resourcesDir).filePath(QStringLiteral("check.plist"));
    const Result<PlistValue> list = Plist::readFile(path);
    // The reading error is kept as it is.
    if (!list) {
        m_loadError = list.error();
        return;
    }
    if (!list->isArray()) {
        m_loadError =
            QCoreApplication::translate("VChess", "The schedule names in %1 are not a list.").arg(path);
        return;
    }
    // A non-string entry becomes a null placeholder so later names keep their index.
    for (const PlistValue &entry : list->toArray())
        m_names.append(entry.isString() ? entry.toString() : QString());
}

QVariant VChess::transformedValue(const QVariant &value) const
{
    const std::optional<quint64> index = TransformerValues::indexValue(value);
    // A value that gives no index yields an invalid QVariant.
    if (!index)
        return {};
    const std::optional<QString> name = nameForIndex(*index);
    return name ? QVariant(*name) : QVariant();
}

std::optional<QString> VChess::nameForIndex(quint64 index) const
{
    // The index must be below the list size and point at a real name. With 16 names, index 16 or a
    // null placeholder answers nullopt.
    if (index >= quint64(m_names.size()) || m_names.at(qsizetype(index)).isNull())
        return std::nullopt;
    // The resource holds the English names; translations look them up like every other text.
    return QCoreApplication::translate("check", m_names.at(qsizetype(index)).toUtf8().constData());
}
