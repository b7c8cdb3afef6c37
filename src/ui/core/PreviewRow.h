#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

// One item the next check would act on, as the preview shows it.
struct PreviewRow
{
    QString displayPath; // relative to the watched folder ("old.log", "sub/old.log")
    QString path;        // absolute
    quint64 size = 0;
    QDateTime modified;
    QString action; // "Move to Trash", "Move to Archive/2026-03-04", ...
    QString reason; // the rules it meets: "not modified for 14 weeks, name contains 'tmp'"
};

Q_DECLARE_METATYPE(PreviewRow)
