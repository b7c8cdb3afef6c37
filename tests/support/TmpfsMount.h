#pragma once

// A tmpfs mounted on a folder for the test's lifetime: a second file system. Mounting needs the
// superuser (or a user namespace); where it is not allowed, isMounted() is false and the test
// skips its real-mount variant.

#include <QString>

class TmpfsMount
{
public:
    explicit TmpfsMount(const QString &path, bool readOnly = false);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    bool isMounted() const { return m_mounted; }
    // Turns the mount read-only (after files were put on it).
    bool makeReadOnly();

private:
    QString m_path;
    bool m_mounted = false;
};
