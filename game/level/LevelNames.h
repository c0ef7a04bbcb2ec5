#pragma once
// The names the level code finds on a mini level's template (the copy MapManager keeps),
// shared by the code and the content check.
namespace game::level_names {

inline constexpr const char* kEnemyParent = "EnemyParent";  // the enemies, one child each
inline constexpr const char* kStartLift = "Env_Start";      // where the character arrives
inline constexpr const char* kEndLift = "Env_End";          // absent from a level's last mini level
// The guide level's first mini level: "drag to move", hidden on the first target, and
// "let go to shoot", shown then.
inline constexpr const char* kMoveHint = "01";
inline constexpr const char* kShootHint = "02";

}  // namespace game::level_names
