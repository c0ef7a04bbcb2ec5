#pragma once
// The player's own options beyond the start screen's sound and shake toggles: how the joystick
// sits and how big it is, which hand holds the phone, the frame-rate cap, colour-blind-safe
// signs and the enemies' vision cones. Each is saved under a key of its own ("Opt..."), and
// each key's unset value (0) is the game's usual behaviour, so an old save plays as it did.
// A stored value that is none of an option's choices (an edited or damaged save) reads as the
// default, said once on stderr.
#include <string_view>

namespace game {

enum class JoystickPlacement { Floating = 0, Fixed = 1 };  // floating: where the finger lands
enum class JoystickSize { Small = -1, Normal = 0, Large = 1 };
enum class FrameRateCap { Display = 0, Thirty = 30, Sixty = 60 };  // Display: the screen's own rate

class PlayerOptions {
public:
    static constexpr std::string_view kJoystickPlacementKey = "OptJoystickPlacement";
    static constexpr std::string_view kJoystickSizeKey = "OptJoystickSize";
    static constexpr std::string_view kLeftHandedKey = "OptLeftHanded";
    static constexpr std::string_view kFrameRateKey = "OptFrameRate";
    static constexpr std::string_view kColourSafeSignsKey = "OptColourSafeSigns";
    static constexpr std::string_view kVisionConesKey = "OptVisionCones";

    // Read from and written to the current world's store.
    static JoystickPlacement Placement();
    static void SetPlacement(JoystickPlacement value);
    static JoystickSize Size();
    static void SetSize(JoystickSize value);
    static bool LeftHanded();
    static void SetLeftHanded(bool value);
    static FrameRateCap FrameRate();
    static void SetFrameRate(FrameRateCap value);
    static bool ColourSafeSigns();
    static void SetColourSafeSigns(bool value);
    static bool VisionCones();
    static void SetVisionCones(bool value);

    // The frames a second the loop keeps to for a cap (0: no cap of ours, the display's rate).
    static int FramesPerSecond(FrameRateCap cap) { return static_cast<int>(cap); }
};

}  // namespace game
