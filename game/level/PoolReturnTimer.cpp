/*
 * Sends an effect back to its pool once its armed time is up. Arm and OnShow hand the count to the
 * frame's countdown, OnHide takes the sum back into `timer`, and OnFrame picks up a timer armed by
 * a plain write. Either way the end goes through Return, which disarms before filing.
 */
#include "game/level/PoolReturnTimer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/level/MapManager.h"

namespace game {

namespace {
template <class T>
bool RegisterTimer(const char* name) {
    return engine::RegisterComponent<T>(name)
        .Field("timer", static_cast<float T::*>(&T::timer))
        .Field("deathtimer", static_cast<float T::*>(&T::deathtimer))
        .Field("isNeed", static_cast<bool T::*>(&T::isNeed));
}
const bool registered =
    RegisterTimer<FxProp>("FxProp") && RegisterTimer<FxReturn>("FxReturn") && RegisterTimer<ImpactReturn>("ImpactReturn");
}  // namespace

void PoolReturnTimer::Arm() {
    isNeed = true;
    if (!counting()) StartCountdown(timer, deathtimer);  // does nothing while hidden: OnShow starts it
}

void PoolReturnTimer::OnShow() {
    if (isNeed) StartCountdown(timer, deathtimer);
}

void PoolReturnTimer::OnHide() {
    // Kept so that the next show resumes the count: hidden after 4 of 10 seconds, the effect has 6
    // left.
    if (counting()) timer = StopCountdown();
}

void PoolReturnTimer::OnFrame() {
    if (!isNeed) return;
    timer += world().time().deltaTime;
    if (timer >= deathtimer) {
        Return();
        return;
    }
    StartCountdown(timer, deathtimer);  // from the next frame on (else counted here, no room)
}

void PoolReturnTimer::OnCountdownEnd() { Return(); }

void PoolReturnTimer::Return() {
    // Cleared before the Put, so that the effect's next show does not find it armed with an old
    // count.
    timer = 0;
    isNeed = false;
    ReturnToPool();
}

void FxProp::ReturnToPool() { MapManager::GetInstance().PutFx(gameObject()); }
void FxReturn::ReturnToPool() { MapManager::GetInstance().PutBulletFire(gameObject()); }
void ImpactReturn::ReturnToPool() { MapManager::GetInstance().PutBulletImpact(gameObject()); }

}  // namespace game
