/*
 * Presses and app life events set flags that last until EndFrame, while held keys stay held until
 * ReleaseKey.
 */
#include "engine/core/Input.h"

namespace engine {

void Input::EndFrame() {
    down_.fill(false);
    life_.fill(false);
}

void Input::PressKey(Key key) {
    const int k = static_cast<int>(key);
    // A repeat while held is no new press.
    if (!held_[k]) down_[k] = true;
    held_[k] = true;
}

void Input::ReleaseKey(Key key) { held_[static_cast<int>(key)] = false; }

void Input::PostAppLife(AppLife event) {
    life_[static_cast<int>(event)] = true;
    if (listener_) listener_->OnAppLife(event);
}

}  // namespace engine
