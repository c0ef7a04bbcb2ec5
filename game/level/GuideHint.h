#pragma once
// A line of guidance in the guide level's first mini level ("01": drag to move, "02": let go
// to shoot). The character's targeting hides "01" and shows "02" on its first target.
#include <string>

#include "engine/core/Component.h"

namespace game {

class GuideHint : public engine::Component {
public:
    std::string text;  // the words shown to the player; a TextMesh beside it draws them
};

}  // namespace game
