#pragma once
// Keeps a windowed loop to a frame-rate cap: after each frame, how long to sleep so that the
// next one begins one period after the last one's deadline. A loop that falls behind starts
// again from the present instead of rushing frames to catch up. Times are seconds on any
// steady clock, so the arithmetic is tested without one.
namespace engine {

class FramePacer {
public:
    // 0 (or below): no cap; the display's own pace (vsync) decides.
    void SetFramesPerSecond(int fps);
    int framesPerSecond() const { return fps_; }
    bool capped() const { return fps_ > 0; }

    // Called when a frame has ended, at `now`: the seconds to sleep before the next begins.
    double SleepAfterFrame(double now);
    // When the next frame is due (meaningful once a capped frame has ended).
    double nextDeadline() const { return deadline_; }

private:
    int fps_ = 0;
    double period_ = 0;
    double deadline_ = 0;
    bool started_ = false;
};

}  // namespace engine
