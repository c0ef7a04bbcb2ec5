#pragma once
// Gathers the box colliders of a scene subtree as navmesh input: boxes on walkable layers are
// floors and ramps, boxes on obstacle layers are walls and cover. Triggers are left out.
#include <cstdint>
#include <vector>

#include "engine/navigation/NavMesh.h"

namespace engine {

class GameObject;
class BoxCollider;

// Appends to `out`; colliders listed in `skip` are left out (a door that will open).
void CollectNavBoxes(const GameObject& root, uint32_t walkableLayers, uint32_t obstacleLayers,
                     std::vector<NavBox>& out, const std::vector<const BoxCollider*>& skip = {});

}  // namespace engine
