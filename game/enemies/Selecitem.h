#pragma once
// The aim tag over an enemy: one look when the character can shoot it, another when it is only
// the nearest enemy. It remembers its look, so "Select" replays only when the look changes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Selecitem : public engine::Component {
public:
    engine::ObjectRef canShootAim;    // with an animator that has a state "Check"
    engine::ObjectRef noCanShootAim;
    bool isNoshoot = false;
    bool isShoot = false;

    void SetCanShoot();
    void SetNoCanShoot();
};

}  // namespace game
