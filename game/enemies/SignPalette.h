#pragma once
// The colours that tell the player what an enemy is up to: patrolling (it has not noticed
// anything) or alerted (alerted, chasing or looking round after losing the soldier). The usual
// look is the off-screen arrows' orange and red. The colour-safe look, the player's option,
// pairs a blue with an amber: the two stay far apart for players with any of the common colour
// blindnesses (red-weak, green-weak and blue-weak sight) and in lightness alone, and every
// sign that uses it also differs by shape (an eye, an exclamation mark). The sign sprites are
// drawn in the same colours (content/sprites: Fx/SignEye, Fx/SignAlert, UI/ArrowEye,
// UI/ArrowExclaim).
#include <glm/glm.hpp>

#include "game/enemies/Enemy.h"

namespace engine {
class World;
}

namespace game::sign_palette {

// sRGB, 0..1.
inline constexpr glm::vec3 kUsualPatrol{1.0f, 0x7a / 255.0f, 0x3d / 255.0f};       // #ff7a3d
inline constexpr glm::vec3 kUsualAlerted{1.0f, 0x2d / 255.0f, 0x3d / 255.0f};      // #ff2d3d
inline constexpr glm::vec3 kSafePatrol{0x1e / 255.0f, 0x88 / 255.0f, 0xe5 / 255.0f};  // #1e88e5
inline constexpr glm::vec3 kSafeAlerted{1.0f, 0xb0 / 255.0f, 0.0f};                  // #ffb000

// What a sign shows for a state: patrol, alerted, or (waiting, no behaviour) whatever it
// showed before, as the off-screen arrow keeps its picture then.
enum class SignKind { Keep, Patrol, Alerted };
inline SignKind SignFor(EnemyState state) {
    switch (state) {
        case EnemyState::Patrol: return SignKind::Patrol;
        case EnemyState::Alert:
        case EnemyState::Chase:
        case EnemyState::Confused: return SignKind::Alerted;
        default: return SignKind::Keep;
    }
}

inline glm::vec3 Colour(SignKind kind, bool colourSafe) {
    const bool alerted = kind == SignKind::Alerted;
    if (colourSafe) return alerted ? kSafeAlerted : kSafePatrol;
    return alerted ? kUsualAlerted : kUsualPatrol;
}

// The player's options as the world's save holds them; a world without a save (a bare test
// world) has neither.
bool ColourSafeSignsOn(engine::World& world);
bool VisionConesOn(engine::World& world);

}  // namespace game::sign_palette
