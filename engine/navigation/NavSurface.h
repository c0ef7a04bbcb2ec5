#pragma once
// The true walkable surfaces of a level: the top faces of its walkable boxes. The navmesh is
// stored in cells and lies up to about a cell above them (more where a polygon spans a ramp's
// foot), so points handed out by the mesh are put back onto the face they stand on: agents
// then walk on the floor colliders instead of floating and bobbing above them.
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/navigation/NavMesh.h"

namespace engine {

class NavSurface {
public:
    NavSurface() = default;
    // Keeps the top faces of the walkable boxes no steeper than `maxSlopeDegrees`.
    NavSurface(std::span<const NavBox> boxes, float maxSlopeDegrees, float tolerance);

    // The height of the highest face over (x, z) within the tolerance of the mesh height
    // `meshY` there; `meshY` when there is none.
    float HeightAt(float x, float z, float meshY) const;

private:
    struct Face {
        glm::vec3 center;  // of the top face
        glm::vec3 normal;  // up-facing
        glm::vec3 u, v;    // the face's own axes
        float halfU, halfV;
    };
    std::vector<Face> faces_;
    float tolerance_ = 0.0f;
};

}  // namespace engine
