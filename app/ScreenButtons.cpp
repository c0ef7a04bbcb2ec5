#include "app/ScreenButtons.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace app {

namespace {
// A button must stand still this long before the tap: the open step scales screens in.
constexpr float kSettleSeconds = 0.4f;

engine::GameObject* FindPath(const engine::World& world, std::string_view path) {
    const size_t slash = path.find('/');
    engine::GameObject* root = world.Find(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->Find(path.substr(slash + 1));
}

glm::vec2 Middle(const engine::GameObject& button) {
    const engine::UiRect r = engine::ScreenRectOf(button);
    return (r.min + r.max) * 0.5f;
}
}  // namespace

ScreenButtons::ScreenButtons(engine::World& world, std::vector<std::string> paths)
    : world_(world), paths_(std::move(paths)) {}

engine::GameObject* ScreenButtons::FirstShown() const {
    for (const std::string& path : paths_)
        if (engine::GameObject* button = FindPath(world_, path); button && button->activeInHierarchy()) return button;
    return nullptr;
}

bool ScreenButtons::BeforeFrame() {
    engine::Input& input = world_.input();
    if (fingerDown_) {
        input.pointerHeld = false;  // the tap ends: the button takes the release
        fingerDown_ = false;
        watched_ = nullptr;
        ++taps_;
        return true;
    }
    engine::GameObject* button = FirstShown();
    if (!button) {
        watched_ = nullptr;
        return false;
    }
    const glm::vec2 at = Middle(*button);
    if (button != watched_ || glm::distance(at, watchedAt_) > 0.5f) {
        watched_ = button;
        watchedAt_ = at;
        stillFor_ = 0;
    } else {
        stillFor_ += world_.time().unscaledDeltaTime;
    }
    if (stillFor_ < kSettleSeconds) {
        input.pointerHeld = false;
        return true;
    }
    input.pointerPosition = at;
    input.pointerHeld = true;
    fingerDown_ = true;
    return true;
}

}  // namespace app
