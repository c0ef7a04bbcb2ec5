/*
 * Registers the box's template fields and turns its local size into the world half extents its
 * shape is built from.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {
namespace {

const bool registered = RegisterComponent<BoxCollider>("BoxCollider")
                            .Field<glm::vec3>("center", &BoxCollider::center)
                            .Field("size", &BoxCollider::size)
                            .Field<bool>("isTrigger", &BoxCollider::isTrigger);

}  // namespace

ColliderShape BoxCollider::WorldShape(const glm::vec3& scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    // Size (2, -4, 1) at scale (1, 1, 2) gives (1, 2, 1).
    s.halfExtents = glm::abs(size) * scale * 0.5f;
    return s;
}

}  // namespace engine
