#pragma once
#include "app/RunOptions.h"

namespace app {

// Opens the save, the audio device and the content, loads the main scene and runs frames
// until the game asks to quit or the frame budget is spent. Returns the exit code.
int RunGame(const RunOptions& options);

}  // namespace app
