#pragma once
// What the start screen's shake setting (震动) governs: a short rumble of the device when the
// soldier is hit, and a small shake of the camera when a grenade goes off near him. With the
// setting off, neither.
#include <glm/glm.hpp>

namespace game {

class ShakeFeedback {
public:
    // The setting: the start screen's flag, on while there is no start screen (its default).
    static bool On();
    // The soldier took a hit.
    static void SoldierHit();
    // A blast at `at`: the camera shakes, less the farther the soldier is from it.
    static void Explosion(const glm::vec3& at);

    static constexpr float kHitRumbleStrength = 0.6f;
    static constexpr float kHitRumbleSeconds = 0.12f;
};

}  // namespace game
