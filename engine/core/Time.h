#pragma once
// The clocks of a World. Per-frame and per-step time both follow the time scale: 0 while
// paused, 0.1 while the character dies, 1 otherwise. Interface animations use the unscaled
// values.
#include <cstdint>

namespace engine {

struct Time {
    static constexpr float kFixedStep = 0.02f;  // seconds of game time per physics step
    static constexpr int kMaxStepsPerFrame = 8;

    float timeScale = 1.0f;
    float deltaTime = 0.0f;          // game seconds of this frame (kFixedStep inside a step)
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    float fixedDeltaTime = kFixedStep;
    double time = 0.0;               // game seconds since the world started
    double unscaledTime = 0.0;       // real seconds since the world started
    int64_t frameCount = 0;
    int64_t stepCount = 0;
    bool inStep = false;             // true while per-step callbacks run
};

}  // namespace engine
