#pragma once

#include <QString>

// Where things lie inside the application's bundle, a relocatable folder:
//
//   Tidewick.app/Contents/Info.plist
//   Tidewick.app/Contents/MacOS/Tidewick                the application
//   Tidewick.app/Contents/Resources/                    texts, icon, help book, helper programs:
//     Mirefall                                          the hidden checking client
//     Tidewick Client.app/Contents/MacOS/Tidewick Client  the checking client that shows progress
//     launch-client                                     starts it in the user's desktop session
//     Dunsgrove                                         the importer
//     help/                                             the help book
//   Tidewick.app/Contents/PlugIns/libtidewick_network.so  the update check's network
//
// The application's main builds it once from where its executable lies and hands it to whoever
// needs a path inside the bundle. (The checking clients need none: cron starts them by path.)
class BundleLayout
{
public:
    BundleLayout() = default;
    // The bundle at bundlePath ("…/Tidewick.app"), taken as it is.
    explicit BundleLayout(const QString &bundlePath);
    // The bundle around the application whose executable lies in executableFolder
    // (Tidewick.app/Contents/MacOS).
    static BundleLayout aroundExecutableIn(const QString &executableFolder);

    QString path() const { return m_path; }
    QString contents() const;
    QString infoPlist() const;
    QString executable() const;
    QString resources() const;
    QString hiddenClient() const;
    QString clientBundle() const;
    QString clientExecutable() const;
    QString launcher() const;
    QString importer() const;
    QString helpFolder() const;
    QString networkPlugin() const;

private:
    QString m_path;
};
