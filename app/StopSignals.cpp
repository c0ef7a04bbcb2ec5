#include "app/StopSignals.h"

#include <csignal>
#include <cstdio>

namespace app {

namespace {
volatile std::sig_atomic_t gReceived = 0;

void OnStopSignal(int signal) { gReceived = signal; }
}  // namespace

void ListenForStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Back to the default after the first: a second Ctrl-C stops a run that hangs.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignalReceived() { return gReceived; }

const char* StopSignalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        default: return "a signal";
    }
}

}  // namespace app
