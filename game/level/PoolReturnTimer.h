#pragma once
// The return timers on effect templates: once armed (`isNeed`), an effect goes back into its
// pool `deathtimer` seconds later. FxProp is on the coin-pickup effect, FxReturn on muzzle
// flashes, ImpactReturn on bullet impacts; they differ only in the pool they return to.
#include "engine/core/Component.h"

namespace game {

class PoolReturnTimer : public engine::Component {
public:
    float timer = 0;         // seconds since armed
    float deathtimer = 10;   // seconds until the return
    bool isNeed = false;     // armed

protected:
    void OnFrame() override;
    virtual void ReturnToPool() = 0;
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
