#pragma once
// The game's window and its GL context (SDL2). Portrait, resizable, high-DPI aware; a GL 3.3
// core context, or GLES 3.0 where desktop GL is missing. Pumps SDL's events into the World's
// Input: the pointer in drawable pixels with the origin bottom left and y up.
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
    bool closeRequested() const { return closeRequested_; }

private:
    Window() = default;
    void HandleEvent(const SDL_Event& event, Input& input);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool closeRequested_ = false;
    long long fingerId_ = -1;  // the finger that drives the pointer; -1: none down
};

}  // namespace engine
