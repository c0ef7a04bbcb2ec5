#pragma once
// The filling shared by the progress bars of the start, game and fail screens. A screen runs
// it as its own timed sequence each time it is shown:
//
//   engine::Sequence X::CreateLevelMsg() {
//       ResetLevelPoints(*levelPoints, levelProLine, levelNum);  // step 1, at once
//       co_await engine::WaitFrames(1);                          // step 2
//       ... set the faces, e.g. LevelPointAt(*levelPoints, i)->SetFace(...)
//   }
#include <span>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class LevelProItem;

// The state of the screens' progress-bar highlight (their levelProLight), played when shown.
inline constexpr const char* kLevelHighlightState = "LevelProLight";

// The point of mini level i: the LevelProItem of child i of `levelPoints`, nullptr when the
// bar has fewer children or the child carries none.
LevelProItem* LevelPointAt(const engine::GameObject& levelPoints, int i);
int LevelPointCount(const engine::GameObject& levelPoints);

// Step 1: Default() on every point, hide every line in `lines` (pass {} for screens without
// lines), show the points of the level record "Level" + levelNum and hide those beyond its
// mini levels, then Init each point i by its MiniLevel entry: below 2 is special with that
// icon, otherwise plain.
void ResetLevelPoints(const engine::GameObject& levelPoints, std::span<const engine::ObjectRef> lines,
                      int levelNum);

}  // namespace game
