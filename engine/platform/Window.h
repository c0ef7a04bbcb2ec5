#pragma once
// The game's window and its GL context (SDL2). Portrait, resizable, high-DPI aware; a GL 3.3
// core context, or GLES 3.0 where desktop GL is missing. A phone (Android, iOS) asks for GLES
// 3.0 first; STILLFIRE_GL=gles (or =gl) in the environment asks for one kind alone, so the
// GLES path runs on the desktop too. Pumps SDL's events into the World's Input: the pointers in
// drawable pixels with the origin bottom left and y up (the mouse or the first finger as
// pointer 0, further fingers in the next free slots), the keys (the phone's back button as
// Key::Back), and the program's life (background, foreground, low memory) as AppLife.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Expected.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Input;

struct WindowSettings {
    int width = 540;
    int height = 960;
    std::string title = "Stillfire";
    // SDL falls back to its offscreen driver when there is no display; a player's run treats
    // that as no display unless the offscreen driver was asked for (SDL_VIDEODRIVER, screenshots).
    bool allowOffscreen = false;
};

class Window {
public:
    // Fails with a readable message when no display (or no GL 3.3 / GLES 3.0) is available.
    static Expected<std::unique_ptr<Window>> Open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains SDL's queue into `input`; returns false once the window was asked to close.
    bool PumpEvents(Input& input);
    void SwapBuffers();
    // Vsync on (the display's own rate, as opened) or off (a loop that paces itself).
    void SetVsync(bool on);

    glm::ivec2 drawableSize() const;
    // The whole screen at the desktop's resolution, or back to the window (F11, Alt+Enter).
    bool fullscreen() const;
    void SetFullscreen(bool on);
    bool isGles() const { return gles_; }
    // Between the platform's "entered the background" and "entered the foreground": the loop
    // draws nothing meanwhile.
    bool inBackground() const { return background_; }
    bool closeRequested() const { return closeRequested_; }

private:
    Window() = default;
    void HandleEvent(const SDL_Event& event, Input& input);
    static void SetPointer(Input& input, int slot, glm::vec2 at, bool held);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool closeRequested_ = false;
    bool background_ = false;
    // The finger in each pointer slot (Input::kPointers); -1: free. Slot 0 is free only while
    // the mouse button is up too.
    long long fingerIds_[5] = {-1, -1, -1, -1, -1};
};

}  // namespace engine
