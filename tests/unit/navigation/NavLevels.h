#pragma once
// Small hand-made levels for the navigation tests: floors, walls, cover, a ramp to a platform,
// and helpers to walk along a path and to ask whether a point stands on a box's footprint.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/navigation/NavMesh.h"

namespace navtest {

using engine::NavArea;
using engine::NavBox;

// A floor slab whose top is at `top`, spanning x in [x0, x1] and z in [z0, z1].
inline NavBox Floor(float x0, float z0, float x1, float z1, float top = 0.0f) {
    return NavBox{{(x0 + x1) / 2, top - 0.1f, (z0 + z1) / 2},
                  {(x1 - x0) / 2, 0.1f, (z1 - z0) / 2},
                  {1, 0, 0, 0},
                  NavArea::Walkable};
}

// An upright obstacle standing on the floor at y = 0.
inline NavBox Block(float x0, float z0, float x1, float z1, float height = 3.0f) {
    return NavBox{{(x0 + x1) / 2, height / 2, (z0 + z1) / 2},
                  {(x1 - x0) / 2, height / 2, (z1 - z0) / 2},
                  {1, 0, 0, 0},
                  NavArea::Obstacle};
}

// A solid walkable platform from the floor up to `top`.
inline NavBox Platform(float x0, float z0, float x1, float z1, float top) {
    return NavBox{{(x0 + x1) / 2, top / 2, (z0 + z1) / 2},
                  {(x1 - x0) / 2, top / 2, (z1 - z0) / 2},
                  {1, 0, 0, 0},
                  NavArea::Walkable};
}

// A slab rising toward +z at `degrees`, from the floor at (x, z0) up to `height`, `width` wide.
// It runs on a little at both ends so it sinks into the floor and meets the platform's top.
struct Ramp {
    static constexpr float kRunOn = 0.2f;
    float x, z0, height, degrees, width;
    float z1() const { return z0 + height / std::tan(glm::radians(degrees)); }
    // The height of the ramp's top face at z, or -infinity where the face does not reach.
    float TopAt(float z) const {
        const float a = glm::radians(degrees), runOn = kRunOn * std::cos(a);
        if (z < z0 - runOn || z > z1() + runOn) return -INFINITY;
        return (z - z0) * std::tan(a);
    }
    NavBox Box() const {
        const float a = glm::radians(degrees);
        const float halfLength = height / std::sin(a) / 2 + kRunOn;
        const glm::quat tilt = glm::angleAxis(-a, glm::vec3(1, 0, 0));
        const glm::vec3 topMiddle(x, height / 2, (z0 + z1()) / 2);
        const glm::vec3 normal = tilt * glm::vec3(0, 1, 0);
        return NavBox{
            topMiddle - normal * 0.1f, {width / 2, 0.1f, halfLength}, tilt, NavArea::Walkable};
    }
};

// The ramp whose top meets the edge z = `zTop` of something `height` high.
inline Ramp RampUpTo(float x, float zTop, float height, float degrees, float width) {
    return Ramp{x, zTop - height / std::tan(glm::radians(degrees)), height, degrees, width};
}

// Points every `step` along the polyline through `corners`.
inline std::vector<glm::vec3> Walk(const std::vector<glm::vec3>& corners, float step = 0.05f) {
    std::vector<glm::vec3> out;
    if (corners.empty()) return out;
    out.push_back(corners.front());
    for (size_t i = 1; i < corners.size(); ++i) {
        const glm::vec3 a = corners[i - 1], b = corners[i];
        const int n = std::max(1, static_cast<int>(std::ceil(glm::distance(a, b) / step)));
        for (int k = 1; k <= n; ++k) out.push_back(glm::mix(a, b, float(k) / n));
    }
    return out;
}

// Whether `p` (seen from above) lies on the box's footprint grown by `margin`.
inline bool OnFootprint(const NavBox& box, const glm::vec3& p, float margin = 0.0f) {
    const glm::vec3 local = glm::inverse(box.rotation) * (p - box.center);
    return std::abs(local.x) < box.halfExtents.x + margin &&
           std::abs(local.z) < box.halfExtents.z + margin;
}

inline float Length(const std::vector<glm::vec3>& corners) {
    float total = 0;
    for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

}  // namespace navtest
