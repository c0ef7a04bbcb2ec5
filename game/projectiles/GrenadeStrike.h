#pragma once
// Where a grenade in flight will strike. It flies a plain ballistic curve (its body has no
// drag), so its path from where it is, with its velocity and gravity, is walked in short chords
// until one meets something solid; the floor under that point (the top of whatever stands
// there) is where it goes off. Its landing ring is laid there.
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class PhysicsWorld;
}  // namespace engine

namespace game {

struct GrenadeStrikeQuery {
    glm::vec3 position{0}, velocity{0}, gravity{0};
    uint32_t solidMask = 0;                    // what stops it (walls, cover, slopes, floors)
    const engine::GameObject* self = nullptr;  // the grenade, which its own casts skip
};

// The flight is followed for at most this long; a path that meets nothing by then leaves the
// level.
constexpr float kGrenadeMaxFlightSeconds = 4.0f;

// False when the path meets nothing solid within kGrenadeMaxFlightSeconds.
bool PredictGrenadeStrike(const engine::PhysicsWorld& physics, const GrenadeStrikeQuery& query,
                          glm::vec3& floorPoint);

}  // namespace game
