#include "SingleInstance.h"

#include "DatabaseLock.h"
#include "Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

const QByteArray ActivateRequest = "activate\n";
constexpr int ConnectTimeoutMs = 2000;

QString socketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    return QDir::tempPath();
}

// Asks the instance listening on name to show its window; true when one answered.
bool activateRunningInstance(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    socket.write(ActivateRequest);
    socket.waitForBytesWritten(ConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{ }

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName()
{
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(Paths::home()), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return socketFolder() +
           QStringLiteral("/tidewick-%1-%2.socket").arg(::getuid()).arg(QString::fromLatin1(digest));
}

bool SingleInstance::claim()
{
    const QString name = serverName();
    // Held only while deciding; a start that cannot get it in time decides without it. An
    // advisory lock on the lock file, as the database's: a QLockFile writes the process's details
    // into it and flushes them to disk at every start, which held the window up, and the advisory
    // lock goes with a killed process by itself.
    QElapsedTimer waited;
    waited.start();
    const Result<DatabaseLock> lock =
        DatabaseLock::acquire(name, true, [&waited] { return waited.hasExpired(ConnectTimeoutMs * 2); });

    if (activateRunningInstance(name))
        return false;
    // No one answers: a socket left there is stale (its program ended without removing it).
    QLocalServer::removeServer(name);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        // Without the socket the program still runs; only a second start cannot find it.
        m_server.reset();
        return true;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return true;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains(ActivateRequest.trimmed()))
                emit activationRequested();
        });
    }
}
