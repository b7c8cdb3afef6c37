#pragma once

// A home folder of its own for a test and for the programs it starts: HOME and the XDG base
// folders of this process point into a fresh temporary folder, and QStandardPaths is in its test
// mode, so nothing a test does reaches the real home. Programs the test starts inherit the
// variables. The runtime folder is made (owner only, as the XDG rules ask); the others are left
// for the code under test to make.
//
// The variables are not put back when the home goes: whatever still runs afterwards (a destructor
// that saves) then fails on the removed folder instead of writing into the real home.

#include <QString>
#include <QTemporaryDir>

class TestHome
{
public:
    TestHome();
    // Made inside parent instead of the temporary folder, for a test that needs another file
    // system (a memory-backed one, say).
    explicit TestHome(const QString &parent);

    bool isValid() const;
    QString path() const;
    QString filePath(const QString &relative) const;
    // Makes a folder (and its parents) inside the home and answers its path.
    QString makeFolder(const QString &relative) const;

    // The freedesktop.org home trash: $XDG_DATA_HOME/Trash.
    QString trash() const;
    // $XDG_RUNTIME_DIR.
    QString runtimeFolder() const;

private:
    void enter();

    QTemporaryDir m_dir;
};
