#pragma once
// The player's options on the start screen's settings panel, beside the sound and shake
// toggles: one button a row, each showing its current choice and stepping to the next on a
// tap, written to the save at once (PlayerOptions). The joystick, the hand and the frame rate
// are read by the game screen and the run loop; the colour-safe signs and the vision cones by
// the enemies' looks.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/PlayerOptions.h"

namespace game {

class OptionsPanel : public engine::Component {
public:
    // The name of each row's value text under its button.
    static constexpr const char* kValueText = "Value";

    engine::ObjectRef joystickPlacementBtn;  // 摇杆: 浮动 / 固定
    engine::ObjectRef joystickSizeBtn;       // 摇杆大小: 小 / 中 / 大
    engine::ObjectRef leftHandedBtn;         // 左手模式: 关 / 开
    engine::ObjectRef frameRateBtn;          // 帧率: 屏幕 / 30 / 60
    engine::ObjectRef colourSafeSignsBtn;    // 色盲友好: 关 / 开
    engine::ObjectRef visionConesBtn;        // 视野: 关 / 开

    // The buttons: each steps its option to the next choice.
    void CycleJoystickPlacement();
    void CycleJoystickSize();
    void ToggleLeftHanded();
    void CycleFrameRate();
    void ToggleColourSafeSigns();
    void ToggleVisionCones();

    // Every row's value text from the save.
    void Refresh();

    // The words each choice shows.
    static std::string_view Words(JoystickPlacement value);
    static std::string_view Words(JoystickSize value);
    static std::string_view Words(FrameRateCap value);
    static std::string_view OnOff(bool value);
    // The choice after `value`, round.
    static JoystickPlacement Next(JoystickPlacement value);
    static JoystickSize Next(JoystickSize value);
    static FrameRateCap Next(FrameRateCap value);

protected:
    void OnShow() override;
};

}  // namespace game
