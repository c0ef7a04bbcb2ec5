/*
 * Each getter reads an integer from the store of the world that is current at that moment, passes
 * it through one checking helper and casts it to its enum or bool. Setters write the integer
 * without checking it. No option is cached here; the only state kept is which keys have already
 * been reported.
 */
#include "game/core/PlayerOptions.h"

#include <cstdio>
#include <initializer_list>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

namespace game {

namespace {

engine::KeyValueStore& Store() { return engine::World::Current().store(); }

// The stored value if it is one of `choices`, else the first choice (the default), saying so
// the first time a key is found so. The flags are per key and per process.
int ReadChoice(std::string_view key, std::initializer_list<int> choices, bool& reported) {
    // A stored frame rate of 45 matches none of 0, 30 and 60, so it is read as 0, the display's
    // rate. The store is not corrected: later reads fall back the same way, silently, until a
    // setter writes a listed value.
    const int value = Store().GetInt(key);
    for (int choice : choices)
        if (value == choice) return value;
    if (!reported) {
        reported = true;
        std::fprintf(stderr, "stillfire: save: the option \"%.*s\" is %d, none of its choices; it is read as %d\n",
                     static_cast<int>(key.size()), key.data(), value, *choices.begin());
    }
    return *choices.begin();
}

// One flag for each key, so a bad value under one does not silence the report about another.
bool reportedPlacement = false;
bool reportedSize = false;
bool reportedLeftHanded = false;
bool reportedFrameRate = false;
bool reportedColourSafe = false;
bool reportedVisionCones = false;

}  // namespace

JoystickPlacement PlayerOptions::Placement() {
    return static_cast<JoystickPlacement>(ReadChoice(kJoystickPlacementKey, {0, 1}, reportedPlacement));
}
void PlayerOptions::SetPlacement(JoystickPlacement value) {
    Store().SetInt(kJoystickPlacementKey, static_cast<int>(value));
}

JoystickSize PlayerOptions::Size() {
    // Normal (0) comes first because the first choice is the fallback; sorting the list by value
    // would make Small the default.
    return static_cast<JoystickSize>(ReadChoice(kJoystickSizeKey, {0, -1, 1}, reportedSize));
}
void PlayerOptions::SetSize(JoystickSize value) { Store().SetInt(kJoystickSizeKey, static_cast<int>(value)); }

bool PlayerOptions::LeftHanded() { return ReadChoice(kLeftHandedKey, {0, 1}, reportedLeftHanded) == 1; }
void PlayerOptions::SetLeftHanded(bool value) { Store().SetInt(kLeftHandedKey, value ? 1 : 0); }

FrameRateCap PlayerOptions::FrameRate() {
    return static_cast<FrameRateCap>(ReadChoice(kFrameRateKey, {0, 30, 60}, reportedFrameRate));
}
void PlayerOptions::SetFrameRate(FrameRateCap value) { Store().SetInt(kFrameRateKey, static_cast<int>(value)); }

bool PlayerOptions::ColourSafeSigns() { return ReadChoice(kColourSafeSignsKey, {0, 1}, reportedColourSafe) == 1; }
void PlayerOptions::SetColourSafeSigns(bool value) { Store().SetInt(kColourSafeSignsKey, value ? 1 : 0); }

bool PlayerOptions::VisionCones() { return ReadChoice(kVisionConesKey, {0, 1}, reportedVisionCones) == 1; }
void PlayerOptions::SetVisionCones(bool value) { Store().SetInt(kVisionConesKey, value ? 1 : 0); }

}  // namespace game
