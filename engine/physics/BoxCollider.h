#pragma once
// A box centred on `center`, `size` along the object's local axes.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1};

    ColliderShape WorldShape(const glm::vec3& scale) const override;
};

}  // namespace engine
