#pragma once
// The character's looks: the head and body worn and the hit-flash materials.
#include "engine/core/Component.h"

namespace game {

class SkinController : public engine::Component {
public:
    // Switches between the hit-flash materials (true) and the normal ones (false).
    void ChangeSkinMetarials(bool hit);
    bool hitMaterials = false;
};

}  // namespace game
