#pragma once

#include "BundleInfo.h"
#include "BundleLayout.h"
#include "Regie.h"
#include "UpdateWindow.h"

#include <QObject>
#include <QPluginLoader>

class Kong;
class Launcher;
class QAction;
class Settings;

// The update check as the application offers it: a quiet check when the launch asks for one
// ("AutoMobile"), a loud one from the Help menu's item, and the update window whose download button
// opens the address in the browser. The address is the file beside the home page of Info.plist,
// or the one under "UpdateURL" in the settings for people who mirror it. The network comes from
// the bundle's plugin, loaded when the first check starts.
class AppUpdates : public QObject
{
public:
    // Everything must outlive it; mainWindow carries the panels.
    AppUpdates(Settings &settings, const BundleInfo &info, const BundleLayout &bundle, Launcher &launcher,
               QWidget *mainWindow);
    ~AppUpdates() override;

    // Follows the launch's request for a quiet check and makes the menu item a loud check.
    void attach(Kong &kong, QAction *checkForUpdate);

    Regie &regie() { return m_regie; }
    UpdateWindow &window() { return m_window; }

private:
    Regie::Services services(Settings &settings, const BundleInfo &info, Launcher &launcher,
                             UpdateView *view);
    UpdateNetwork *network();

    QPluginLoader m_networkPlugin;
    UpdateNetwork *m_network = nullptr;
    UpdateWindow m_window;
    Regie m_regie;
};
