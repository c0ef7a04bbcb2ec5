#pragma once
// The names the soldier's code (MoveController and its files) finds on his model's animator,
// his own animator and his effects, shared by the code and its registration (which the
// content check reads). The children "Model" and "Ray" are MoveController::kModel and kRay.
namespace game::soldier_names {

// The model's animator (every gun's controller, Character/<Gun>).
inline constexpr const char* kMove = "Move";            // bool: walking
inline constexpr const char* kRun = "Run";              // bool: faster than a walk
inline constexpr const char* kSurprised = "Surprised";  // bool: aiming, the gun raised
inline constexpr const char* kShoot = "Shoot";          // trigger: a shot
inline constexpr const char* kReload = "Reload";        // trigger: reloading
inline constexpr const char* kDeathTriggers[] = {"Death1", "Death2"};  // one at random
inline constexpr const char* kIdle = "Idle";            // the state a reset or a revival starts in

// His own animator (the muzzle's kick).
inline constexpr const char* kRecoil = "recoil_trigger";

// The effects, each played from its start on its first layer.
inline constexpr const char* kChangeGunRoot = "RootNode";             // changeGunFx's child, shown
inline constexpr const char* kChangeGunState = "FX_Switch_Weap_01";   // on changeGunFx
inline constexpr const char* kNoAmmunState = "NoAmmun";               // on the NoAmmun sign
inline constexpr const char* kShieldFx = "FX_Shield";                 // reviveFx's child
inline constexpr const char* kShieldState = "FX_Shield_01";           // on that child

}  // namespace game::soldier_names
