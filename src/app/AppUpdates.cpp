#include "AppUpdates.h"

#include "Kong.h"
#include "Launcher.h"
#include "Settings.h"
#include "SettingsKeys.h"

#include <QAction>

AppUpdates::AppUpdates(Settings &settings, const BundleInfo &info, const BundleLayout &bundle,
                       Launcher &launcher, QWidget *mainWindow)
    : m_networkPlugin(bundle.networkPlugin())
    , m_window(settings, mainWindow)
    , m_regie(services(settings, info, launcher, &m_window))
{
    connect(&m_window, &UpdateWindow::downloadRequested, &m_regie, &Regie::dwnl);
}

AppUpdates::~AppUpdates()
{
    // The plugin's network, with the connections its access manager keeps open, goes while the
    // application still runs rather than with the program's static data (the library stays
    // loaded). A transfer still held lets go of its reply, which went with the manager.
    if (m_network)
        delete m_networkPlugin.instance();
}

Regie::Services AppUpdates::services(Settings &settings, const BundleInfo &info, Launcher &launcher,
                                     UpdateView *view)
{
    Regie::Services services;
    services.homePage = QUrl(info.homePage);
    services.updateAddress = QUrl(settings.stringForKey(SettingsKeys::UpdateURL));
    services.ownVersion = info.shortVersion;
    services.view = view;
    services.openUrl = [&launcher](const QUrl &url) { return launcher.openUrl(url); };
    services.network = [this] { return network(); };
    return services;
}

UpdateNetwork *AppUpdates::network()
{
    if (!m_network) {
        m_network = qobject_cast<UpdateNetwork *>(m_networkPlugin.instance());
        if (!m_network)
            qWarning("Tidewick: the update check has no network: %s",
                     qUtf8Printable(m_networkPlugin.errorString()));
    }
    return m_network;
}

void AppUpdates::attach(Kong &kong, QAction *checkForUpdate)
{
    connect(&kong, &Kong::quietUpdateCheckRequested, &m_regie, [this] { m_regie.chku(false); });
    if (checkForUpdate) {
        connect(checkForUpdate, &QAction::triggered, &m_regie, [this] { m_regie.chku(true); });
        checkForUpdate->setEnabled(true);
    }
}
