#pragma once
// SIGINT and SIGTERM ask the game to stop: the frame that runs ends, the save is checkpointed
// and the report written, and the run ends with exit code 0. A second signal while stopping
// ends the process at once, as it would without the game's handler.
namespace app {

// Installs the handlers (before the window opens, so the platform layer keeps ours).
void ListenForStopSignals();
// The signal that asked to stop, or 0.
int StopSignalReceived();
// "SIGINT", "SIGTERM" or "signal N".
const char* StopSignalName(int signal);

}  // namespace app
