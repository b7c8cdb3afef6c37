#include "StopSignal.h"

#include <csignal>
#include <initializer_list>

#include <signal.h>

namespace StopSignal {

namespace {

volatile std::sig_atomic_t g_requested = 0;

void onStopSignal(int)
{
    g_requested = 1;
}

} // namespace

void install()
{
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the next signal of the same kind ends the program the usual way.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool requested()
{
    return g_requested != 0;
}

} // namespace StopSignal
