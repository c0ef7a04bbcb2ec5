#include "app/ScreenButtons.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"

namespace app {

engine::GameObject* FindPath(const engine::World& world, std::string_view path) {
    const size_t slash = path.find('/');
    engine::GameObject* root = world.Find(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->Find(path.substr(slash + 1));
}

engine::GameObject* FindShown(const engine::World& world, std::string_view path) {
    engine::GameObject* o = FindPath(world, path);
    return o && o->activeInHierarchy() ? o : nullptr;
}

ScreenButtons::ScreenButtons(engine::World& world, Finger& finger, std::vector<std::string> paths)
    : world_(world), finger_(finger), paths_(std::move(paths)) {}

engine::GameObject* ScreenButtons::FirstShown() const {
    for (const std::string& path : paths_)
        if (engine::GameObject* button = FindShown(world_, path)) return button;
    return nullptr;
}

bool ScreenButtons::BeforeFrame() {
    engine::GameObject* button = FirstShown();
    if (!button) return false;
    finger_.Tap(*button);
    return true;
}

}  // namespace app
