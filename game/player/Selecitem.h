#pragma once
// The aim tag over an enemy: the can-shoot look over the character's target, the cannot-shoot
// look over the nearest enemy when none can be shot. Each tag remembers its look, so showing
// it again replays "Select" only when the look changes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Selecitem : public engine::Component {
public:
    engine::ObjectRef canShootAim;    // shown while the character can shoot this enemy
    engine::ObjectRef noCanShootAim;  // shown while this enemy is only the nearest one
    bool isNoshoot = false;
    bool isShoot = false;

    void SetCanShoot();
    void SetNoCanShoot();
};

}  // namespace game
