#pragma once
// --exit-when-ready: the run stops at the end of the first frame that drew the start screen,
// the moment a player could first tap it, and says when that was. The start-up benchmark
// (scripts/bench-startup.sh) launches the program many times and reads that line.
namespace app {

// After a frame (and its buffer swap): true once the start screen is shown, so the frame just
// ended drew it and its buttons take the next press. On true it waits for the GL work of the
// frame to finish when there is a window (`drawn`) and prints to stderr
//   stillfire: ready at frame N, wall clock S.UUUUUU s
// with the system's wall clock in seconds and microseconds, to set against the launch time.
bool StartScreenReady(bool drawn, long frame);

}  // namespace app
