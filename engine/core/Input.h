#pragma once
// Input as the game reads it during a frame. The platform layer (the window) or a test feeds
// it between frames; what was pressed "this frame" is cleared when the next frame begins.
#include <array>
#include <glm/glm.hpp>

namespace engine {

enum class Key { Escape, Up, Down, Left, Right, W, A, S, D, Space, Enter, Count };

class Input {
public:
    // Called by the World when a frame ends: clears what went down during it.
    void EndFrame();

    void PressKey(Key key);
    void ReleaseKey(Key key);
    bool GetKeyDown(Key key) const { return down_[static_cast<int>(key)]; }
    bool GetKey(Key key) const { return held_[static_cast<int>(key)]; }

    // The pointer (mouse or first finger), in drawable pixels, origin bottom left, y up.
    glm::vec2 pointerPosition{0.0f};
    bool pointerHeld = false;

private:
    std::array<bool, static_cast<int>(Key::Count)> down_{};
    std::array<bool, static_cast<int>(Key::Count)> held_{};
};

}  // namespace engine
