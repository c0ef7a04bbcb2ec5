#pragma once
// Keeps a shoved enemy on the floor it can walk. A blast's push carries a body a good metre in
// one physics step, far enough to end inside or beyond a one-cell wall, or off the level's
// edge, and the physics does not stop that. From the shove on, for a short while, every step
// compares where the body stands with how far a walk over the navmesh from where it was shoved
// could take it toward there; a body beyond that is put back at the edge of the walkable floor,
// on the side it came from. A shove thus never carries an enemy off its floor, not even down a
// ledge: it stops at the floor's edge.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/navigation/NavMesh.h"

namespace game {

class ShoveGuard {
public:
    // How long after a shove the body is watched: the push itself lasts one step, the physics
    // may take a few more to push a body out of a wall.
    static constexpr float kWatchSeconds = 0.5f;
    // How far beyond the mesh's edge a body may stand (horizontally), as one pressed against a
    // wall does, and how far below its floor, before it counts as gone.
    static constexpr float kSlack = 0.25f;
    static constexpr float kDrop = 0.5f;

    // The body is shoved while standing at `at`. Nothing is watched without a mesh or when the
    // body does not stand on it.
    void Start(const engine::NavMesh* mesh, const glm::vec3& at);
    // One physics step of watching the body standing at `at`: true, with the point to put it
    // back at, when it has left the walkable floor.
    bool Check(const engine::NavMesh* mesh, const glm::vec3& at, float stepSeconds, glm::vec3& back);
    bool watching() const { return left_ > 0; }

private:
    engine::NavLocation from_;  // the last place on the mesh the body was known to reach
    uint64_t meshId_ = 0;
    float left_ = 0;
};

}  // namespace game
