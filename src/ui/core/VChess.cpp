#include "VChess.h"

#include <Plist.h>

#include <QCoreApplication>
#include <QDir>

VChess::VChess(const QString &resourcesDir)
{
    const QString path = QDir(resourcesDir).filePath(QStringLiteral("check.plist"));
    const Result<PlistValue> list = Plist::readFile(path);
    if (!list) {
        m_loadError = list.error();
        return;
    }
    if (!list->isArray()) {
        m_loadError =
            QCoreApplication::translate("VChess", "The schedule names in %1 are not a list.").arg(path);
        return;
    }
    for (const PlistValue &entry : list->toArray())
        m_names.append(entry.isString() ? entry.toString() : QString());
}

QVariant VChess::transformedValue(const QVariant &value) const
{
    const std::optional<quint64> index = TransformerValues::indexValue(value);
    if (!index)
        return {};
    const std::optional<QString> name = nameForIndex(*index);
    return name ? QVariant(*name) : QVariant();
}

std::optional<QString> VChess::nameForIndex(quint64 index) const
{
    if (index >= quint64(m_names.size()) || m_names.at(qsizetype(index)).isNull())
        return std::nullopt;
    // The resource holds the English names; translations look them up like every other text.
    return QCoreApplication::translate("check", m_names.at(qsizetype(index)).toUtf8().constData());
}
