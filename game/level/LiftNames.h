#pragma once
// The names the lift code finds on the lifts' objects and animators, shared by the code and
// by the components' registrations (which the content check reads).
namespace game::lift_names {

inline constexpr const char* kPlayerPoint = "Point_Player";  // where the character stands
inline constexpr const char* kMove = "Move";                  // bool: the ride runs
inline constexpr const char* kGameEnd = "GameEnd";            // bool: the end lift closes and leaves
inline constexpr const char* kEndCabin = "SM_Env_End_01";     // the end lift's moving cabin
// States of the cabin's arrow (MapEndAnimator.Arrow): shown when the lift opens, leaving with the doors.
inline constexpr const char* kArrowIdle = "FX_Upward_01_Idle";
inline constexpr const char* kArrowClose = "FX_Upward_01_Close";

}  // namespace game::lift_names
