#pragma once
// How the built-in player gets through the screens: when one of the buttons it knows is shown
// and has stood still for a moment (its screen's opening animation done), it taps the middle of
// the button - finger down on one frame, up on the next - through the pointer, as a person would.
// The list is in order of preference: the first shown button is the one tapped.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

class ScreenButtons {
public:
    // `paths` name buttons from a root object, e.g. "Canvas/StartUI/StartBtn".
    ScreenButtons(engine::World& world, std::vector<std::string> paths);

    // Called before every frame; true while it is tapping (the player leaves the pointer alone).
    bool BeforeFrame();

    int taps() const { return taps_; }

private:
    engine::GameObject* FirstShown() const;

    engine::World& world_;
    std::vector<std::string> paths_;
    const engine::GameObject* watched_ = nullptr;  // the button seen last frame
    glm::vec2 watchedAt_{0};
    float stillFor_ = 0;  // real seconds the watched button has stood where it is
    bool fingerDown_ = false;
    int taps_ = 0;
};

}  // namespace app
