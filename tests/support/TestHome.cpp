/*
 * Points this process's HOME and XDG variables into a QTemporaryDir and puts QStandardPaths into
 * test mode. Both constructors call enter() once the folder exists. When the temporary folder
 * could not be made nothing is changed, and isValid() answers false.
 */
#include "TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

QString templateIn(const QString &parent)
{
    const QString name = QCoreApplication::applicationName();
    // QTemporaryDir replaces the trailing XXXXXX to make the name unique. An application without a
    // name uses a fixed prefix instead.
    return parent + u'/' + (name.isEmpty() ? u"tidewick-test"_s : name) + u"-XXXXXX"_s;
}

} // namespace

TestHome::TestHome()
{
    enter();
}

TestHome::TestHome(const QString &parent)
    : m_dir(templateIn(parent))
{
    enter();
}

void TestHome::enter()
{
    if (!m_dir.isValid())
        return;
    // Test mode makes QStandardPaths answer its own test locations, not the real ones, even for
    // code that does not read these variables.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("HOME", QFile::encodeName(path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(filePath(u".config"_s)));
    qputenv("XDG_DATA_HOME", QFile::encodeName(filePath(u".local/share"_s)));
    qputenv("XDG_STATE_HOME", QFile::encodeName(filePath(u".local/state"_s)));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(filePath(u".cache"_s)));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder()));
    // The folder must exist before setPermissions can narrow it to its owner.
    QDir().mkpath(runtimeFolder());
    QFile::setPermissions(runtimeFolder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool TestHome::isValid() const
{
    return m_dir.isValid();
}

QString TestHome::path() const
{
    return m_dir.path();
}

QString TestHome::filePath(const QString &relative) const
{
    return m_dir.filePath(relative);
}

QString TestHome::makeFolder(const QString &relative) const
{
    const QString folder = filePath(relative);
    QDir().mkpath(folder);
    return folder;
}

QString TestHome::trash() const
{
    return filePath(u".local/share/Trash"_s);
}

QString TestHome::runtimeFolder() const
{
    return filePath(u".run"_s);
}
