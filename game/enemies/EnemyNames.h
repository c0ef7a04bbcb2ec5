#pragma once
// The names the enemy code finds on an enemy's objects and drives on its animators, shared by
// the code and by the components' registrations (which the content check reads).
namespace game::enemy_names {

// Children of the enemy's root.
inline constexpr const char* kModel = "Model";  // the body, with its animator
inline constexpr const char* kFace = "Face";    // the boss's second-phase face (the boss only)
// Child of the off-screen arrow the game screen hands an enemy.
inline constexpr const char* kArrowImage = "Image";

// The body animator on "Model" (an enemy kind's own controller, or the character's of the
// gun the body holds).
inline constexpr const char* kMoveBool = "Move";            // walking or turning
inline constexpr const char* kRunBool = "Run";              // chasing
inline constexpr const char* kSurprisedBool = "Surprised";  // holding still to shoot or reload
inline constexpr const char* kShootTrigger = "Shoot";
inline constexpr const char* kReloadTrigger = "Reload";
inline constexpr const char* kDeath1Trigger = "Death1";
inline constexpr const char* kDeath2Trigger = "Death2";
inline constexpr const char* kDeathPrefix = "Death";  // the death triggers begin with it
// The event of the melee strike's clip that lands the blow.
inline constexpr const char* kStrikeHitEvent = "StrikeHit";

// The recoil animator on the enemy's root.
inline constexpr const char* kRecoilTrigger = "recoil_trigger";
// The mini-gun model's animator: the barrels spin.
inline constexpr const char* kGunShootBool = "Shoot";
// The boss face's animator.
inline constexpr const char* kFaceFightState = "Fight";
inline constexpr const char* kFaceTiredState = "Tired";

}  // namespace game::enemy_names
