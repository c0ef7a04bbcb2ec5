#pragma once
// How the built-in player gets through the screens: when one of the buttons it knows is shown,
// its finger taps the middle of the button once it has stood still, as a person would. The
// list is in order of preference: the first shown button is the one tapped.
#include <string>
#include <string_view>
#include <vector>

#include "app/Finger.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

// The object at `path` from a root object, e.g. "Canvas/StartUI/StartBtn", or nullptr; and the
// same when it is shown.
engine::GameObject* FindPath(const engine::World& world, std::string_view path);
engine::GameObject* FindShown(const engine::World& world, std::string_view path);

class ScreenButtons {
public:
    ScreenButtons(engine::World& world, Finger& finger, std::vector<std::string> paths);

    // Called before every frame while the finger is free; true while one of the buttons is
    // shown (the finger waits for it to settle or taps it; the player leaves the pointer alone).
    bool BeforeFrame();

private:
    engine::GameObject* FirstShown() const;

    engine::World& world_;
    Finger& finger_;
    std::vector<std::string> paths_;
};

}  // namespace app
