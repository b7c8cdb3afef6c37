/*
 * Mounts a 64 MiB tmpfs at a path (made first) and detaches it on destruction if the mount worked.
 * makeReadOnly() remounts it read-only in place.
 */
#include "TmpfsMount.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>

TmpfsMount::TmpfsMount(const QString &path, bool readOnly)
    : m_path(path)
{
    QDir().mkpath(path);
    m_mounted = ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                        "size=64m,mode=0755") == 0;
}

TmpfsMount::~TmpfsMount()
{
    // MNT_DETACH unmounts even while files inside are still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

bool TmpfsMount::makeReadOnly()
{
    return ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                   "size=64m") == 0;
}
