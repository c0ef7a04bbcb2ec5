/*
 * Finds one SDL device that can rumble and plays requests on it. OpenDevice fills either
 * controller_ or haptic_, never both, and Play picks its SDL call by which one is set.
 */
#include "engine/platform/Rumble.h"

#include <algorithm>

#include <SDL.h>

namespace engine {

Rumble& Rumble::Shared() {
    static Rumble rumble;
    return rumble;
}

bool Rumble::OpenDevice() {
    if (hasDevice()) return true;
    // The flag pairs one SDL init with one quit. It stays set when no device is found, so a later
    // call only searches again.
    if (!subsystems_) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) return false;
        subsystems_ = true;
    }
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* pad = SDL_GameControllerOpen(i);
        if (!pad) continue;
        if (SDL_GameControllerHasRumble(pad)) controller_ = pad;
        else SDL_GameControllerClose(pad);
    }
    // Skipped entirely when a controller was found above.
    for (int i = 0; i < SDL_NumHaptics() && !hasDevice(); ++i) {
        SDL_Haptic* device = SDL_HapticOpen(i);
        if (!device) continue;
        if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) haptic_ = device;
        else SDL_HapticClose(device);
    }
    return hasDevice();
}

void Rumble::CloseDevice() {
    // Devices are closed before their subsystems are shut down.
    if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
    if (haptic_) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
    controller_ = nullptr;
    haptic_ = nullptr;
    if (subsystems_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
    subsystems_ = false;
}

void Rumble::Play(float strength, float seconds) {
    ++requests_;
    if (!hasDevice()) return;
    // Above 1 the product below would not fit 16 bits; 0.5 gives 32767 of 65535.
    strength = std::clamp(strength, 0.0f, 1.0f);
    const Uint32 ms = static_cast<Uint32>(std::max(0.0f, seconds) * 1000.0f);
    if (controller_) {
        const Uint16 level = static_cast<Uint16>(strength * 0xFFFF);
        SDL_GameControllerRumble(static_cast<SDL_GameController*>(controller_), level, level, ms);
    } else {
        SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), strength, ms);
    }
}

}  // namespace engine
