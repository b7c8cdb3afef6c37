#pragma once

// The real file-system calls, each of which a test can intercept: the hook sees the step and its
// paths and answers an errno value to fail the step with, or 0 to let it run.

#include "FileOps.h"

#include <QByteArray>
#include <QList>

#include <functional>

namespace Fixtures {

class HookedOps : public FileOps
{
public:
    enum Step {
        Stat,
        OpenFolder,
        Rename,
        MakeFolder,
        RemoveFile,
        RemoveFolder,
        CheckWritable,
        CopyFile,
        CopyLink,
        Verify,
        WriteNewFile,
        SyncFolder,
        RemoveTree,
        ListFolder
    };
    std::function<int(Step step, const QByteArray &a, const QByteArray &b)> hook;
    QList<Step> steps; // every step seen, in order

    int statAt(int fd, const QByteArray &name, FileStat *out) override;
    int openFolder(int fd, const QByteArray &name, bool noFollow, int *out) override;
    int renameNoReplace(const QByteArray &from, const QByteArray &to) override;
    int makeFolder(const QByteArray &path, quint32 mode) override;
    int removeFile(const QByteArray &path) override;
    int removeFolder(const QByteArray &path) override;
    int checkWritableFolder(const QByteArray &path) override;
    int copyFile(const QByteArray &from, const QByteArray &to) override;
    int copyLink(const QByteArray &from, const QByteArray &to) override;
    int verifyCopy(const QByteArray &from, const QByteArray &to, const FileStat &original) override;
    int writeNewFile(const QByteArray &path, const QByteArray &content, bool flush, quint32 mode) override;
    int syncFolder(const QByteArray &path) override;
    int removeTree(const QByteArray &path) override;
    // The hook sees the path of the folder being listed.
    int listFolder(int fd, const std::function<bool(const FolderEntry &)> &each, bool *begun) override;

private:
    bool before(Step step, const QByteArray &a, const QByteArray &b = {});

    int m_error = 0;
};

} // namespace Fixtures
