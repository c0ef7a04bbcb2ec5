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

void PoolReturnTimer::OnFrame() {
    if (!isNeed) return;
    timer += world().time().deltaTime;
    if (timer < deathtimer) return;
    timer = 0;
    isNeed = false;
    ReturnToPool();
}

void FxProp::ReturnToPool() { MapManager::GetInstance().PutFx(gameObject()); }
void FxReturn::ReturnToPool() { MapManager::GetInstance().PutBulletFire(gameObject()); }
void ImpactReturn::ReturnToPool() { MapManager::GetInstance().PutBulletImpact(gameObject()); }

}  // namespace game
