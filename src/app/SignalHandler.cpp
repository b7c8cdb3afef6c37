/*
 * Installs handlers that write each termination signal's number as one byte into a non-blocking
 * socket pair. The notifier on the other end wakes the event loop, and readSignal emits once per
 * byte. The pair is file-scope state shared by handler and object.
 */
#include "SignalHandler.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> HandledSignals = {SIGTERM, SIGINT, SIGHUP};

// [0] is written by the handler, [1] read by the notifier.
int s_pair[2] = {-1, -1};

extern "C" void onSignal(int number)
{
    // write may change errno; it is put back for the interrupted code.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // Nothing can be done about a full socket from here; one byte waiting is enough to quit.
    [[maybe_unused]] const ssize_t written = ::write(s_pair[0], &byte, 1);
    errno = saved;
}

} // namespace

SignalHandler::SignalHandler(QObject *parent)
    : QObject(parent)
{
    // On failure no handler is installed and isActive answers false.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, s_pair) != 0)
        return;
    m_notifier = new QSocketNotifier(s_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalHandler::readSignal);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : HandledSignals)
        ::sigaction(number, &action, nullptr);
}

SignalHandler::~SignalHandler()
{
    if (!m_notifier)
        return;
    // Handlers go before the pair closes, so no late signal writes to a closed descriptor.
    for (const int number : HandledSignals)
        std::signal(number, SIG_DFL);
    delete m_notifier;
    ::close(s_pair[0]);
    ::close(s_pair[1]);
    s_pair[0] = s_pair[1] = -1;
}

void SignalHandler::readSignal()
{
    unsigned char byte = 0;
    // Reads until EAGAIN; two signals before one wake-up give two emissions.
    while (::read(s_pair[1], &byte, 1) == 1)
        emit terminationRequested(int(byte));
}
