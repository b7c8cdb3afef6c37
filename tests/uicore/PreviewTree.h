#pragma once

// The folder the preview tests look at: six items (a hidden file is not one), two old, two new, a
// folder and an old partial download.

#include "CheckFixtures.h"

#include <QDateTime>
#include <QDir>
#include <QString>

#include <utility>

namespace PreviewTree {

// Makes the items in watched, dated back from now; answers watched, or nothing when a file could
// not be made.
inline QString make(const QString &watched, const QDateTime &now)
{
    constexpr qint64 Day = 86400;
    const qint64 old = (now.toSecsSinceEpoch() - 40 * Day) * 1000;
    const qint64 fresh = (now.toSecsSinceEpoch() - 3600) * 1000;
    const std::pair<QString, qint64> files[] = {
        {QStringLiteral("old.log"), old},       {QStringLiteral("old-tmp.txt"), old},
        {QStringLiteral("new-tmp.dat"), fresh}, {QStringLiteral("new.txt"), fresh},
        {QStringLiteral(".hidden-tmp"), old},   {QStringLiteral("movie.part"), old}};
    for (const auto &[name, modified] : files) {
        if (Fixtures::makeFile(watched + u'/' + name, "data", modified).isEmpty())
            return {};
    }
    QDir().mkpath(watched + QStringLiteral("/sub"));
    return watched;
}

} // namespace PreviewTree
