#pragma once
// A capsule along the object's y axis, centred on `center`: `height` from end to end (at
// least the diameter), `radius` around the axis. The radius scales by the larger of the x and
// z scales, the height by the y scale.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    // Template fields; once shown, set through the setters (see Collider).
    float radius = 0.5f;
    float height = 2.0f;

    void SetRadius(float r) {
        radius = r;
        ShapeChanged();
    }
    void SetHeight(float h) {
        height = h;
        ShapeChanged();
    }

    ColliderShape WorldShape(const glm::vec3& scale) const override;
};

}  // namespace engine
