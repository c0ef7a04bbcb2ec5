#pragma once
// The end lift's cabin (lift_names::kEndCabin): its burst and arrow when the lift opens, and the
// events of the departure clip.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/effects/ParticleSystem.h"

namespace game {

class MapEndAnimator : public engine::Component {
public:
    engine::ComponentRef<engine::ParticleSystem> parFx;
    engine::ObjectRef Arrow;

    // The lift opens (called by the level manager when the mini level is cleared).
    void Open();
    // Events of the departure clip, in the order the clip sets.
    void CloseDoor();
    void MoveDoor();
    void NextScene();

protected:
    void OnCreate() override;
};

}  // namespace game
