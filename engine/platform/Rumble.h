#pragma once
// A short rumble of the player's device: a game controller's rumble, or else a haptic device,
// whichever SDL offers first. Without one (no device, a headless run, the tests) a request does
// nothing but is counted, so a test can see that the game asked.
namespace engine {

class Rumble {
public:
    // The program's one rumble.
    static Rumble& Shared();

    // Looks for a device that can rumble (windowed runs call it once the window is open);
    // true when one was found. Close lets it go.
    bool OpenDevice();
    void CloseDevice();
    bool hasDevice() const { return controller_ || haptic_; }

    // A rumble at `strength` (0..1) for `seconds`; counted whether or not a device plays it.
    void Play(float strength, float seconds);
    long requests() const { return requests_; }
    void ResetCount() { requests_ = 0; }

private:
    void* controller_ = nullptr;  // SDL_GameController
    void* haptic_ = nullptr;      // SDL_Haptic
    bool subsystems_ = false;
    long requests_ = 0;
};

}  // namespace engine
