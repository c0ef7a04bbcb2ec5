#pragma once
// Input as the game reads it during a frame. The platform layer (the window) or a test feeds
// it between frames; what was pressed "this frame" is cleared when the next frame begins.
#include <array>
#include <glm/glm.hpp>

namespace engine {

// Escape is the desktop's pause key; Back is the phone's back button (never the pause key).
enum class Key { Escape, Up, Down, Left, Right, W, A, S, D, Space, Enter, Back, Count };

// What the platform tells about the program's life on a phone: going to the background and
// coming back, and the system running short of memory.
enum class AppLife { WillEnterBackground, DidEnterBackground, WillEnterForeground, DidEnterForeground, LowMemory, Count };

// Who hears of the program's life the moment the platform tells it (a phone may freeze the
// program right after the background event, before another frame runs).
class AppLifeListener {
public:
    virtual ~AppLifeListener() = default;
    virtual void OnAppLife(AppLife event) = 0;
};

class Input {
public:
    // Pointers at once: pointer 0 is the mouse or the first finger down (pointerPosition and
    // pointerHeld, which the built-in player, the desktop keys and recordings write too);
    // pointers 1 .. kPointers - 1 are further fingers, each in its slot from press to release.
    static constexpr int kPointers = 5;

    // Called by the World when a frame ends: clears what went down during it.
    void EndFrame();

    void PressKey(Key key);
    void ReleaseKey(Key key);
    bool GetKeyDown(Key key) const { return down_[static_cast<int>(key)]; }
    bool GetKey(Key key) const { return held_[static_cast<int>(key)]; }

    // The pointer (mouse or first finger), in drawable pixels, origin bottom left, y up.
    glm::vec2 pointerPosition{0.0f};
    bool pointerHeld = false;

    struct Finger {
        glm::vec2 position{0.0f};
        bool held = false;
    };
    // Pointers 1 .. kPointers - 1; fingers[i] is pointer i + 1.
    std::array<Finger, kPointers - 1> fingers{};

    glm::vec2 PointerPosition(int pointer) const {
        return pointer <= 0 || pointer >= kPointers ? pointerPosition : fingers[size_t(pointer - 1)].position;
    }
    bool PointerHeld(int pointer) const {
        if (pointer == 0) return pointerHeld;
        return pointer > 0 && pointer < kPointers && fingers[size_t(pointer - 1)].held;
    }

    // The platform tells what happened to the program: the listener hears it at once, and the
    // frame that follows sees it in AppLifeThisFrame (cleared when that frame ends).
    void PostAppLife(AppLife event);
    bool AppLifeThisFrame(AppLife event) const { return life_[static_cast<int>(event)]; }
    // One listener (the game's); nullptr to let go. Setting another replaces it.
    void SetAppLifeListener(AppLifeListener* listener) { listener_ = listener; }
    AppLifeListener* appLifeListener() const { return listener_; }

private:
    std::array<bool, static_cast<int>(Key::Count)> down_{};
    std::array<bool, static_cast<int>(Key::Count)> held_{};
    std::array<bool, static_cast<int>(AppLife::Count)> life_{};
    AppLifeListener* listener_ = nullptr;
};

}  // namespace engine
