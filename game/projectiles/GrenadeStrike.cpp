#include "game/projectiles/GrenadeStrike.h"

#include "engine/physics/PhysicsWorld.h"

namespace game {

namespace {
// A chord of 1/30 s is a few tenths of a unit at a grenade's speeds: it cannot skip a wall.
constexpr float kChordSeconds = 1.0f / 30.0f;
// Backing off the strike toward where the grenade came from, so that a strike on a wall's
// face looks for the floor in front of the wall, not inside it.
constexpr float kBackOff = 0.05f;
constexpr float kFloorProbe = 50.0f;
}  // namespace

bool PredictGrenadeStrike(const engine::PhysicsWorld& physics, const GrenadeStrikeQuery& q, glm::vec3& floorPoint) {
    const int chords = static_cast<int>(kGrenadeMaxFlightSeconds / kChordSeconds);
    glm::vec3 from = q.position;
    for (int i = 1; i <= chords; ++i) {
        const float t = static_cast<float>(i) * kChordSeconds;
        const glm::vec3 to = q.position + q.velocity * t + 0.5f * q.gravity * t * t;
        engine::RaycastHit strike;
        if (physics.Linecast(from, to, strike, q.solidMask, q.self)) {
            const glm::vec3 chord = to - from;
            const float length = glm::length(chord);
            const glm::vec3 before = length > 0 ? strike.point - chord / length * kBackOff : strike.point;
            engine::RaycastHit floor;
            const bool under = physics.Raycast(before, {0, -1, 0}, kFloorProbe, floor, q.solidMask, q.self);
            floorPoint = under ? floor.point : strike.point;
            return true;
        }
        from = to;
    }
    return false;
}

}  // namespace game
