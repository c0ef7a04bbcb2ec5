/*
 * Registers the capsule's template fields and derives its world radius and end-to-end height, the
 * radius first because it sets the least height.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"

namespace engine {
namespace {

const bool registered = RegisterComponent<CapsuleCollider>("CapsuleCollider")
                            .Field<glm::vec3>("center", &CapsuleCollider::center)
                            .Field("radius", &CapsuleCollider::radius)
                            .Field("height", &CapsuleCollider::height)
                            .Field<bool>("isTrigger", &CapsuleCollider::isTrigger);

}  // namespace

ColliderShape CapsuleCollider::WorldShape(const glm::vec3& scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = std::abs(radius) * std::max(scale.x, scale.z);
    // Radius 1 and height 1 at scale 1 give height 2: no straight part, a sphere.
    s.height = std::max(std::abs(height) * scale.y, 2.0f * s.radius);
    return s;
}

}  // namespace engine
