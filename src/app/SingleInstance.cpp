#include "SingleInstance.h"

#include "DatabaseLock.h"
#include "Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray ActivateRequest = "activate\n";
constexpr int ConnectTimeoutMs = 2000;
// More than a request needs: a caller that sends more is not one of ours.
constexpr int MaximumRequest = 256;

QString socketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    return QDir::tempPath();
}

// The socket's address; false when the path does not fit one.
bool socketAddress(const QByteArray &path, sockaddr_un *address)
{
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Waits for fd to become ready for events; false on timeout or error.
bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd entry{fd, events, 0};
    int ready;
    do
        ready = ::poll(&entry, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0 && (entry.revents & events) != 0;
}

// Asks the instance listening on path to show its window; true when one answered.
bool activateRunningInstance(const QByteArray &path)
{
    sockaddr_un address;
    if (!socketAddress(path, &address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (!connected && (errno == EAGAIN || errno == EINPROGRESS) && waitFor(fd, POLLOUT, ConnectTimeoutMs)) {
        int error = 0;
        socklen_t length = sizeof error;
        connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    if (connected) {
        // The request is far smaller than a socket's buffer; written at once or not at all.
        qsizetype written = 0;
        while (written < ActivateRequest.size()) {
            const ssize_t n = ::send(fd, ActivateRequest.constData() + written,
                                     size_t(ActivateRequest.size() - written), MSG_NOSIGNAL);
            if (n > 0)
                written += n;
            else if (n < 0 && errno == EINTR)
                continue;
            else if (n < 0 && errno == EAGAIN && waitFor(fd, POLLOUT, ConnectTimeoutMs))
                continue;
            else
                break;
        }
    }
    ::close(fd);
    return connected;
}

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{ }

SingleInstance::~SingleInstance()
{
    for (auto &entry : m_callers) {
        entry.second.notifier.reset();
        ::close(entry.first);
    }
    if (m_listener >= 0) {
        m_notifier.reset();
        ::close(m_listener);
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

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

    if (activateRunningInstance(QFile::encodeName(name)))
        return false;
    // Without the socket the program still runs; only a second start cannot find it.
    listen(name);
    return true;
}

bool SingleInstance::listen(const QString &name)
{
    const QByteArray path = QFile::encodeName(name);
    sockaddr_un address;
    if (!socketAddress(path, &address))
        return false;
    // No one answers: a socket left there is stale (its program ended without removing it).
    ::unlink(path.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    // Only the user may connect, whatever folder the socket lies in.
    if (::chmod(path.constData(), S_IRWXU) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        ::unlink(path.constData());
        return false;
    }
    m_listener = fd;
    m_path = name;
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
    return true;
}

bool SingleInstance::isListening() const
{
    return m_listener >= 0;
}

void SingleInstance::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // EAGAIN: no one else waits
        }
        Caller &caller = m_callers[fd];
        caller.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(caller.notifier.get(), &QSocketNotifier::activated, this, [this, fd] { readFrom(fd); });
        // What the caller wrote before it was accepted is there already.
        readFrom(fd);
    }
}

void SingleInstance::readFrom(int fd)
{
    const auto found = m_callers.find(fd);
    if (found == m_callers.end())
        return;
    Caller &caller = found->second;
    char buffer[MaximumRequest];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            caller.received.append(buffer, n);
            if (caller.received.contains(ActivateRequest.trimmed())) {
                closeCaller(fd);
                emit activationRequested();
                return;
            }
            if (caller.received.size() > MaximumRequest) {
                closeCaller(fd);
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;      // more may come
        closeCaller(fd); // the caller hung up, or the connection failed
        return;
    }
}

void SingleInstance::closeCaller(int fd)
{
    const auto found = m_callers.find(fd);
    if (found == m_callers.end())
        return;
    // The notifier stops first: it must not watch a closed descriptor, nor one the next caller
    // is given. Deleted later, since this may run from its own signal.
    QSocketNotifier *notifier = found->second.notifier.release();
    notifier->setEnabled(false);
    notifier->deleteLater();
    ::close(fd);
    m_callers.erase(found);
}
