#pragma once
// The hit-point bar over a head (the soldier's and each enemy's): its front part ("xuetiao2",
// the hit points now), its trailing part ("HpBg", draining behind it) and, on the soldier's,
// the number ("HpNum"). The parts are found once, when the bar is first used or changed, and
// kept as handles: the bar is set every frame. Only this bar writes its parts' widths, so a
// setting equal to the last one (hit points that did not move, most frames of a crowd) is
// passed over without touching the parts.
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace game {

class HitPointBar {
public:
    static constexpr float kWidth = 1.4f, kHeight = 0.24f;

    // The two parts' widths as shares of the whole (0..1) of the bar `bar` (nothing without one).
    void SetFractions(engine::GameObject* bar, float front, float trailing);
    // The number under the bar, whole or with its fraction.
    void SetNumber(engine::GameObject* bar, float value, bool asInteger);

private:
    void Resolve(engine::GameObject* bar);

    engine::ObjectRef resolvedFor_;
    // The widths last written to the parts of `resolvedFor_`; none before the first write.
    bool written_ = false;
    float front_share_ = 0, trailing_share_ = 0;
    engine::ComponentRef<engine::SpriteRenderer> front_, trailing_;
    engine::ComponentRef<engine::TextMesh> number_;
};

}  // namespace game
