/*
 * Offers the finger the first shown button from a fixed list of paths, looked up through
 * ScreenPaths.
 */
#include "app/ScreenButtons.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"

namespace app {

ScreenButtons::ScreenButtons(engine::World& world, Finger& finger, std::vector<std::string> paths)
    : world_(world), finger_(finger), buttons_(std::move(paths)), paths_(world) {}

engine::GameObject* ScreenButtons::FirstShown() {
    for (const std::string& path : buttons_)
        if (engine::GameObject* button = paths_.Shown(path)) return button;
    return nullptr;
}

bool ScreenButtons::BeforeFrame() {
    engine::GameObject* button = FirstShown();
    if (!button) return false;
    // Tap's result is not needed: a shown button claims the frame even while no tap has come of
    // it.
    finger_.Tap(*button);
    return true;
}

}  // namespace app
