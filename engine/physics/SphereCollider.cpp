/*
 * Registers the sphere collider's fields and turns its radius into a world-size shape.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"

namespace engine {
namespace {

const bool registered = RegisterComponent<SphereCollider>("SphereCollider")
                            .Field<glm::vec3>("center", &SphereCollider::center)
                            .Field("radius", &SphereCollider::radius)
                            .Field<bool>("isTrigger", &SphereCollider::isTrigger);

}  // namespace

ColliderShape SphereCollider::WorldShape(const glm::vec3& scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
    // A negative radius counts as positive.
    s.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    return s;
}

}  // namespace engine
