#pragma once
// A box centred on `center`, `size` along the object's local axes.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1};  // a template field; once shown, set through SetSize (see Collider)

    void SetSize(const glm::vec3& s) {
        size = s;
        ShapeChanged();
    }

    ColliderShape WorldShape(const glm::vec3& scale) const override;
};

}  // namespace engine
