#pragma once
// A sphere centred on `center`; a scaled object scales it by its largest axis.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // a template field; once shown, set through SetRadius (see Collider)

    void SetRadius(float r) {
        radius = r;
        ShapeChanged();
    }

    ColliderShape WorldShape(const glm::vec3& scale) const override;
};

}  // namespace engine
