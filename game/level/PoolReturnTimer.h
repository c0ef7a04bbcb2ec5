#pragma once
// The return timers on effect templates: once armed (`isNeed`), an effect goes back into its
// pool `deathtimer` seconds later. FxProp is on the coin-pickup effect, FxReturn on muzzle
// flashes, ImpactReturn on bullet impacts; they differ only in the pool they return to.
//
// A crowd's fight shows thousands of these at once, so an armed timer that is shown leaves
// its counting to the frame (Component::StartCountdown): the frame adds each frame's time to
// its sum in the timer's place and calls it only on the frame it is due, the same sums and
// the same frame as if it counted itself. While the frame counts, `timer` holds the count as
// it was when the counting began; `secondsArmed()` reads the running one, and hiding the
// effect writes it back.
#include "engine/core/Component.h"

namespace game {

class PoolReturnTimer : public engine::Component {
public:
    float timer = 0;         // seconds since armed
    float deathtimer = 10;   // seconds until the return
    bool isNeed = false;     // armed

    // Arms the timer (the pools do so on each hand-out): shown, it counts from the next frame
    // phase on; hidden, from its show.
    void Arm();
    float secondsArmed() const { return counting() ? countdownElapsed() : timer; }

protected:
    void OnShow() override;
    void OnHide() override;
    // Called only while the frame does not count for the timer: not armed, or armed by a
    // plain write of `isNeed`, which this frame's count takes over.
    void OnFrame() override;
    void OnCountdownEnd() override;
    virtual void ReturnToPool() = 0;

private:
    void Return();
};

class FxProp : public PoolReturnTimer {
protected:
    void ReturnToPool() override;
};

class FxReturn : public PoolReturnTimer {
protected:
    void ReturnToPool() override;
};

class ImpactReturn : public PoolReturnTimer {
protected:
    void ReturnToPool() override;
};

}  // namespace game
