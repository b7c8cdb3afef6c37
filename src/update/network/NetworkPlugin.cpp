// The plugin the application loads for its first update check.

#include "NetworkTransfer.h"

#include <QObject>

class NetworkPlugin : public QObject, public QtUpdateNetwork
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID UpdateNetwork_iid)
    Q_INTERFACES(UpdateNetwork)
};

#include "NetworkPlugin.moc"
