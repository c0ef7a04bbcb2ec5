/*
 * Opens the SDL window with a GL context and turns SDL's event queue into changes on an Input.
 * Open starts the video subsystem, creates the window and tries context kinds in the order
 * ContextOrder gives, so a Window it returns has both handles set. The loop then calls PumpEvents,
 * which passes events one by one to HandleEvent: key, pointer and app-life changes go to the
 * Input, while the close and background flags stay here. Mouse and fingers share pointer 0, and
 * fingerIds_ settles which of them owns it.
 */
#include "engine/platform/Window.h"

#include <cstdio>

#include <SDL.h>

#include "engine/core/Input.h"

namespace engine {

namespace {
// The header sizes fingerIds_ with a plain 5, as Input is merely forward declared there. The loops
// below index it up to kPointers, so the two counts must agree.
static_assert(Input::kPointers == 5, "the window keeps one finger id per pointer slot");

// SDL keeps these attributes between calls, so a second try has to set all three again or it would
// inherit the first one's profile. `out` is null on failure.
bool TryContext(SDL_Window* window, bool gles, SDL_GLContext& out) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    out = SDL_GL_CreateContext(window);
    return out != nullptr;
}

// Scancodes name physical positions, so W, A, S and D stay in the same block on other keyboard
// layouts. On false `key` is not written and must not be read.
bool KeyFromScancode(SDL_Scancode code, Key& key) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE: key = Key::Escape; return true;
        case SDL_SCANCODE_UP: key = Key::Up; return true;
        case SDL_SCANCODE_DOWN: key = Key::Down; return true;
        case SDL_SCANCODE_LEFT: key = Key::Left; return true;
        case SDL_SCANCODE_RIGHT: key = Key::Right; return true;
        case SDL_SCANCODE_W: key = Key::W; return true;
        case SDL_SCANCODE_A: key = Key::A; return true;
        case SDL_SCANCODE_S: key = Key::S; return true;
        case SDL_SCANCODE_D: key = Key::D; return true;
        case SDL_SCANCODE_SPACE: key = Key::Space; return true;
        case SDL_SCANCODE_RETURN: key = Key::Enter; return true;
        // the phone's back button; Backspace stands in for it on a desktop keyboard
        case SDL_SCANCODE_AC_BACK: key = Key::Back; return true;
        case SDL_SCANCODE_BACKSPACE: key = Key::Back; return true;
        default: return false;
    }
}
// Which contexts to try, in order: STILLFIRE_GL=gles or =gl asks for one alone; otherwise a
// phone tries GLES first and the desktop GL 3.3 first.
int ContextOrder(bool order[2]) {
    // Case is ignored, and a value that is neither name falls through to the platform's order.
    // When one kind is asked for, order[1] is not written; the returned count keeps the caller
    // away from it.
    const char* asked = SDL_getenv("STILLFIRE_GL");
    if (asked && SDL_strcasecmp(asked, "gles") == 0) {
        order[0] = true;
        return 1;
    }
    if (asked && SDL_strcasecmp(asked, "gl") == 0) {
        order[0] = false;
        return 1;
    }
    const char* platform = SDL_GetPlatform();
    const bool phone = SDL_strcmp(platform, "Android") == 0 || SDL_strcmp(platform, "iOS") == 0;
    // true stands for GLES: Android gives {true, false}, a desktop {false, true}.
    order[0] = phone;
    order[1] = !phone;
    return 2;
}
}  // namespace

Expected<std::unique_ptr<Window>> Window::Open(const WindowSettings& settings) {
    // The engine turns touches into the pointer itself; SDL's made-up twins are dropped below too.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The phone's back button arrives as a key (SDL_SCANCODE_AC_BACK) rather than ending the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The loop keeps pumping in the background (drawing nothing), so the background events
    // reach the game before the system may end the program.
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Error{std::string("no display could be opened (") + SDL_GetError() +
                     "); run with --headless, or with --screenshot FILE to render without a display"};
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    // SDL can start a driver that shows nothing and still report success. That counts as failure
    // here unless the settings allow it or SDL_VIDEODRIVER is set to something non-empty.
    if (invisible && !settings.allowOffscreen && !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return Error{"no display could be opened (only SDL's " + std::string(driver) +
                     " driver is available); run with --headless, or with --screenshot FILE to render without a display"};
    }
    std::unique_ptr<Window> w(new Window());
    // These describe the window's pixel format, so they have to be set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the floor mask of pictures lying on the floor
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return Error{"the game window could not be opened (" + why +
                     "); run with --headless, or with --screenshot FILE to render without a display"};
    }
    SDL_GLContext context = nullptr;
    bool order[2] = {false, true};
    const int kinds = ContextOrder(order);
    for (int i = 0; i < kinds && !context; ++i)
        if (TryContext(w->window_, order[i], context)) w->gles_ = order[i];
    if (!context) {
        // The error text is built before `w` is destroyed, so SDL_GetError still gives the last
        // try's reason; the destructor then takes down the window and SDL.
        const std::string which = kinds == 1 ? (order[0] ? "OpenGL ES 3.0 (STILLFIRE_GL=gles)" : "OpenGL 3.3 (STILLFIRE_GL=gl)")
                                             : "OpenGL 3.3 or OpenGL ES 3.0";
        return Error{"no " + which + " context (" + SDL_GetError() + "); run with --headless"};
    }
    w->context_ = context;
    SDL_GL_MakeCurrent(w->window_, context);
    SDL_GL_SetSwapInterval(1);
    return w;
}

// The order matters: the context was made for the window, and deleting either needs the video
// subsystem still running.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

void Window::SetVsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

// closeRequested_ is not set back to false, so after a close request later calls return false too.
// The queue is still drained to its end.
bool Window::PumpEvents(Input& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event, input);
    return !closeRequested_;
}

void Window::HandleEvent(const SDL_Event& e, Input& input) {
    const glm::ivec2 drawable = drawableSize();
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    // Window points to drawable pixels, y flipped so the origin is bottom left.
    auto fromWindowPoint = [&](int x, int y) {
        // Example: a 540 x 960 window with a 1080 x 1920 drawable scales by 2, so point (100, 200)
        // becomes (200, 1920 - 400) = (200, 1520). The fallback to 1 avoids dividing by a zero
        // window size.
        const float sx = winW > 0 ? float(drawable.x) / float(winW) : 1.0f;
        const float sy = winH > 0 ? float(drawable.y) / float(winH) : 1.0f;
        return glm::vec2(float(x) * sx, float(drawable.y) - float(y) * sy);
    };
    // Finger positions arrive as fractions of the window with y down: (0.25, 0.25) on 1080 x 1920
    // becomes (270, 1440).
    auto fromTouch = [&](float nx, float ny) {
        return glm::vec2(nx * float(drawable.x), (1.0f - ny) * float(drawable.y));
    };
    switch (e.type) {
        case SDL_QUIT: closeRequested_ = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // F11 or Alt+Enter switches between the window and the whole screen, as desktop
            // games do; the game itself never sees these presses.
            const bool altEnter = e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT);
            if (e.key.keysym.scancode == SDL_SCANCODE_F11 || altEnter) {
                // Releases and repeats are swallowed as well, so holding F11 down switches once.
                if (e.type == SDL_KEYDOWN && !e.key.repeat) SetFullscreen(!fullscreen());
                break;
            }
            Key key;
            if (e.key.repeat || !KeyFromScancode(e.key.keysym.scancode, key)) break;
            if (e.type == SDL_KEYDOWN) input.PressKey(key);
            else input.ReleaseKey(key);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A mouse event SDL made from a touch is skipped because the same touch also arrives
            // as a finger event.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (fingerIds_[0] != -1) break;  // a finger has pointer 0
            input.pointerPosition = fromWindowPoint(e.button.x, e.button.y);
            input.pointerHeld = e.type == SDL_MOUSEBUTTONDOWN;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerIds_[0] != -1) break;
            input.pointerPosition = fromWindowPoint(e.motion.x, e.motion.y);
            break;
        case SDL_FINGERDOWN: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            int slot = -1;
            // Takes the lowest free slot, passing over slot 0 while the mouse holds pointer 0.
            // Slots do not shift: with fingers in 0 and 1, lifting the first leaves the other in
            // 1, and the next finger down gets 0.
            for (int i = 0; i < Input::kPointers && slot < 0; ++i)
                if (fingerIds_[i] == -1 && (i > 0 || !input.pointerHeld)) slot = i;
            if (slot < 0) break;  // more fingers than slots: the extra ones do nothing
            fingerIds_[slot] = e.tfinger.fingerId;
            SetPointer(input, slot, fromTouch(e.tfinger.x, e.tfinger.y), true);
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // Fingers are followed by id. One that has no slot, such as a sixth finger or one
            // dropped on entering the background, matches nothing and is ignored.
            for (int i = 0; i < Input::kPointers; ++i) {
                if (fingerIds_[i] != e.tfinger.fingerId) continue;
                const bool up = e.type == SDL_FINGERUP;
                SetPointer(input, i, fromTouch(e.tfinger.x, e.tfinger.y), !up);
                if (up) fingerIds_[i] = -1;
                break;
            }
            break;
        }
        case SDL_APP_WILLENTERBACKGROUND: input.PostAppLife(AppLife::WillEnterBackground); break;
        case SDL_APP_DIDENTERBACKGROUND:
            background_ = true;
            // the system takes the fingers away without lifting them
            for (int i = 0; i < Input::kPointers; ++i)
                if (fingerIds_[i] != -1) {
                    // Releases the finger where it was last seen, and before DidEnterBackground is
                    // posted, so no finger's press stays held while the app is away.
                    SetPointer(input, i, input.PointerPosition(i), false);
                    fingerIds_[i] = -1;
                }
            input.PostAppLife(AppLife::DidEnterBackground);
            break;
        case SDL_APP_WILLENTERFOREGROUND: input.PostAppLife(AppLife::WillEnterForeground); break;
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            input.PostAppLife(AppLife::DidEnterForeground);
            break;
        case SDL_APP_LOWMEMORY: input.PostAppLife(AppLife::LowMemory); break;
        default: break;
    }
}

// Slot 0 lives in the two pointer fields and the rest in `fingers`, one index lower: slot 1 is
// fingers[0], slot 4 is fingers[3].
void Window::SetPointer(Input& input, int slot, glm::vec2 at, bool held) {
    if (slot == 0) {
        input.pointerPosition = at;
        input.pointerHeld = held;
        return;
    }
    input.fingers[size_t(slot - 1)] = {at, held};
}

bool Window::fullscreen() const {
    // The desktop flag contains the bit of plain SDL_WINDOW_FULLSCREEN, so the masked value is
    // compared with the whole flag; a non-zero test would also accept the mode-switching kind.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// A failure is reported and the window stays as it was. No flag is kept here: fullscreen() asks
// SDL, so the next toggle starts from the window's real state.
void Window::SetFullscreen(bool on) {
    // The desktop's own resolution: no mode switch, the drawable simply grows.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        std::fprintf(stderr, "stillfire: cannot switch to %s: %s\n", on ? "full screen" : "a window", SDL_GetError());
}

}  // namespace engine
