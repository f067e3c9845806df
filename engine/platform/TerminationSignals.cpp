#include "engine/platform/TerminationSignals.h"

#include <csignal>

namespace KX {

namespace {

volatile std::sig_atomic_t g_requested = 0;

void OnTerminationSignal(int) { g_requested = 1; }

}  // namespace

void CatchTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // The handler gives way to the default after its first call.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool TakeTerminationRequest() {
    const bool requested = g_requested != 0;
    g_requested = 0;
    return requested;
}

}  // namespace KX
