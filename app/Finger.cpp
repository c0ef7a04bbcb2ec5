#include "app/Finger.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace app {

namespace {
// A target must stand still this long before the tap: the open step scales screens in.
constexpr float kSettleSeconds = 0.4f;
// How far a drag slides in one frame, in drawable pixels: a brisk swipe.
constexpr float kDragStep = 40.0f;
// A drag to bring a list's item into view moves the list at most this share of the list's
// width, so that it starts and ends on it.
constexpr float kLongestDrag = 0.6f;
}  // namespace

Finger::Finger(engine::World& world) : world_(world) {}

void Finger::Continue() {
    engine::Input& input = world_.input();
    switch (stage_) {
        case Stage::Idle:
            return;
        case Stage::Down:  // the tap ends: the button takes the release
            input.pointerHeld = false;
            stage_ = Stage::Idle;
            watched_ = nullptr;
            ++taps_;
            return;
        case Stage::Sliding: {
            const glm::vec2 left = dragTo_ - dragAt_;
            const float l = glm::length(left);
            dragAt_ = l <= kDragStep ? dragTo_ : dragAt_ + left / l * kDragStep;
            input.pointerPosition = dragAt_;
            input.pointerHeld = true;
            if (dragAt_ == dragTo_) stage_ = Stage::Lift;
            return;
        }
        case Stage::Lift:
            input.pointerHeld = false;
            stage_ = Stage::Idle;
            watched_ = nullptr;
            return;
    }
}

bool Finger::Tap(const engine::GameObject& target) {
    engine::Input& input = world_.input();
    const engine::UiRect r = engine::ScreenRectOf(target);
    const glm::vec2 at = (r.min + r.max) * 0.5f;
    if (&target != watched_ || glm::distance(at, watchedAt_) > 0.5f) {
        watched_ = &target;
        watchedAt_ = at;
        stillFor_ = 0;
    } else {
        stillFor_ += world_.time().unscaledDeltaTime;
    }
    input.pointerHeld = false;
    if (stillFor_ < kSettleSeconds) return false;
    input.pointerPosition = at;
    input.pointerHeld = true;
    stage_ = Stage::Down;
    return true;
}

void Finger::Drag(glm::vec2 from, glm::vec2 to) {
    engine::Input& input = world_.input();
    input.pointerPosition = dragAt_ = from;
    input.pointerHeld = true;
    dragTo_ = to;
    stage_ = Stage::Sliding;
    watched_ = nullptr;
}

bool Finger::BringIntoView(const engine::GameObject& list, const engine::GameObject& item) {
    const engine::UiRect view = engine::ScreenRectOf(list);
    const engine::UiRect at = engine::ScreenRectOf(item);
    if (at.min.x >= view.min.x - 1.0f && at.max.x <= view.max.x + 1.0f) return true;
    // Slide the list by the item's distance from the list's middle, a swipe at a time.
    const glm::vec2 middle = (view.min + view.max) * 0.5f;
    const float reach = kLongestDrag * (view.max.x - view.min.x);
    const float dx = std::clamp(middle.x - (at.min.x + at.max.x) * 0.5f, -reach, reach);
    const glm::vec2 from{middle.x - dx * 0.5f, middle.y};
    Drag(from, from + glm::vec2(dx, 0));
    return false;
}

}  // namespace app
