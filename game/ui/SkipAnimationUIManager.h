#pragma once
// The transition screen: a cover that sweeps over the view; at the moment it is complete the
// mini level is torn down and the next one (or the level's first one again) is built, and the
// cover leaves.
#include "engine/core/Component.h"

namespace game {

class SkipAnimationUIManager : public engine::Component {
public:
    // The cover animation's triggers: sweep in (fired when the screen opens), sweep out.
    static constexpr const char* kSkipTo = "SkipTo";
    static constexpr const char* kSkipFrom = "SkipFrom";
    // Event of the "SkipTo" animation, when the cover is complete.
    void SkipToIsEnd();
    // Event at the end of the "SkipFrom" animation: the cover has left, the screen hides.
    void SkipFromIsEnd();
};

}  // namespace game
