#pragma once
// How the built-in player gets through the screens: when one of the buttons it knows is shown,
// its finger taps the middle of the button once it has stood still, as a person would. The
// list is in order of preference: the first shown button is the one tapped.
#include <string>
#include <string_view>
#include <vector>

#include "app/Finger.h"
#include "app/ScreenPaths.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

class ScreenButtons {
public:
    ScreenButtons(engine::World& world, Finger& finger, std::vector<std::string> paths);

    // Called before every frame while the finger is free; true while one of the buttons is
    // shown (the finger waits for it to settle or taps it; the player leaves the pointer alone).
    bool BeforeFrame();

private:
    engine::GameObject* FirstShown();

    engine::World& world_;
    Finger& finger_;
    std::vector<std::string> buttons_;  // kept unchanged: ScreenPaths knows them by address
    ScreenPaths paths_;
};

}  // namespace app
