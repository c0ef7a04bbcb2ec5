#include "engine/platform/FramePacer.h"

namespace engine {

void FramePacer::SetFramesPerSecond(int fps) {
    if (fps < 0) fps = 0;
    if (fps == fps_) return;
    fps_ = fps;
    period_ = fps > 0 ? 1.0 / fps : 0.0;
    started_ = false;
}

double FramePacer::SleepAfterFrame(double now) {
    if (fps_ <= 0) return 0;
    deadline_ = (started_ ? deadline_ : now) + period_;
    started_ = true;
    // Behind by a whole period or more: no burst of short frames, the pace starts again now.
    if (deadline_ <= now) {
        deadline_ = now;
        return 0;
    }
    return deadline_ - now;
}

}  // namespace engine
