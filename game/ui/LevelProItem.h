#pragma once
// One point of a level progress bar (start, game and fail screens): its face is the Image of
// its own object, `quan` is the ring around the current point, `miniIcon` marks a special
// mini level.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Image;
}

namespace game {

class LevelProItem : public engine::Component {
public:
    static constexpr const char* kNow = "Now";  // bool of its animator: the current point pulses

    engine::ComponentRef<engine::Image> quan;
    engine::ComponentRef<engine::Image> miniIcon;
    engine::Animator* anim = nullptr;  // of its own object, taken before the first frame

    // A special mini level shows the icon levelTipIcon[IconIndex]; any other hides it.
    void Init(bool special, int IconIndex);
    // Not current: "Now" off, no ring.
    void Default();
    // The current point: "Now" on, ring shown.
    void Complete();
    // Gives the point's own image the picture `sprite`.
    void SetFace(const std::string& sprite);

protected:
    void OnCreate() override;
};

}  // namespace game
