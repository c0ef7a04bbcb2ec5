#include "engine/navigation/NavSurface.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace engine {

NavSurface::NavSurface(std::span<const NavBox> boxes, float maxSlopeDegrees, float tolerance)
    : tolerance_(tolerance) {
    const float minUp = std::cos(glm::radians(maxSlopeDegrees));
    for (const NavBox& box : boxes) {
        if (box.area != NavArea::Walkable) continue;
        const glm::quat r = glm::normalize(box.rotation);
        const glm::vec3 axes[3] = {r * glm::vec3(1, 0, 0), r * glm::vec3(0, 1, 0),
                                   r * glm::vec3(0, 0, 1)};
        const float half[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
        // The box axis closest to up is the one its top face looks along.
        int up = 0;
        for (int a = 1; a < 3; ++a)
            if (std::abs(axes[a].y) > std::abs(axes[up].y)) up = a;
        const glm::vec3 normal = axes[up].y < 0 ? -axes[up] : axes[up];
        if (normal.y < minUp) continue;
        const int a = (up + 1) % 3, b = (up + 2) % 3;
        faces_.push_back(
            Face{box.center + normal * half[up], normal, axes[a], axes[b], half[a], half[b]});
    }
}

float NavSurface::HeightAt(float x, float z, float meshY) const {
    constexpr float kEdge = 1e-3f;  // points on a seam between two slabs belong to both
    // Of the faces near the mesh, the highest is the one on top (a floor slab runs on under a
    // ramp's foot and under a platform).
    float best = -INFINITY;
    for (const Face& f : faces_) {
        const float y =
            f.center.y -
            (f.normal.x * (x - f.center.x) + f.normal.z * (z - f.center.z)) / f.normal.y;
        if (std::abs(y - meshY) > tolerance_ || y <= best) continue;
        const glm::vec3 d = glm::vec3(x, y, z) - f.center;
        if (std::abs(glm::dot(d, f.u)) > f.halfU + kEdge ||
            std::abs(glm::dot(d, f.v)) > f.halfV + kEdge)
            continue;
        best = y;
    }
    return best == -INFINITY ? meshY : best;
}
}  // namespace engine
