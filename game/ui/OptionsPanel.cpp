/*
 * Turns each tap into one step of a saved option and shows the result on that row. PlayerOptions
 * holds the values and the panel keeps no copy. A handler reads the current value, writes the
 * following one through the setter, reads it back for the label and plays the click. OnShow
 * refills the rows through Refresh, so options changed while the panel was hidden show correctly
 * when it opens again.
 */
#include "game/ui/OptionsPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"

namespace game {

namespace {
// Each button is declared to need a child named kValueText, the same name ShowValue looks up, so a
// new row needs its field, its method and this need added together.
const bool registered =
    engine::RegisterComponent<OptionsPanel>("OptionsPanel")
        .Field("joystickPlacementBtn", &OptionsPanel::joystickPlacementBtn)
        .Field("joystickSizeBtn", &OptionsPanel::joystickSizeBtn)
        .Field("leftHandedBtn", &OptionsPanel::leftHandedBtn)
        .Field("frameRateBtn", &OptionsPanel::frameRateBtn)
        .Field("colourSafeSignsBtn", &OptionsPanel::colourSafeSignsBtn)
        .Field("visionConesBtn", &OptionsPanel::visionConesBtn)
        .Method("CycleJoystickPlacement", &OptionsPanel::CycleJoystickPlacement)
        .Method("CycleJoystickSize", &OptionsPanel::CycleJoystickSize)
        .Method("ToggleLeftHanded", &OptionsPanel::ToggleLeftHanded)
        .Method("CycleFrameRate", &OptionsPanel::CycleFrameRate)
        .Method("ToggleColourSafeSigns", &OptionsPanel::ToggleColourSafeSigns)
        .Method("ToggleVisionCones", &OptionsPanel::ToggleVisionCones)
        .Method("Refresh", &OptionsPanel::Refresh)
        .NeedsOnField("joystickPlacementBtn", engine::Needs().Child(OptionsPanel::kValueText))
        .NeedsOnField("joystickSizeBtn", engine::Needs().Child(OptionsPanel::kValueText))
        .NeedsOnField("leftHandedBtn", engine::Needs().Child(OptionsPanel::kValueText))
        .NeedsOnField("frameRateBtn", engine::Needs().Child(OptionsPanel::kValueText))
        .NeedsOnField("colourSafeSignsBtn", engine::Needs().Child(OptionsPanel::kValueText))
        .NeedsOnField("visionConesBtn", engine::Needs().Child(OptionsPanel::kValueText));

// Writes `words` into the value text under one button. A row whose button, child or Text is absent
// is skipped without a message, and the other rows still fill.
void ShowValue(engine::ObjectRef& button, std::string_view words) {
    engine::GameObject* o = button.get();
    if (!o) return;
    if (engine::GameObject* value = o->Find(OptionsPanel::kValueText))
        if (auto* text = value->GetComponent<engine::Text>()) text->SetText(words);
}

void ClickSound() { SoundManager::GetInstance().PlaySound(SoundType::BtnClick, 1.0f); }
}  // namespace

std::string_view OptionsPanel::Words(JoystickPlacement value) {
    return value == JoystickPlacement::Fixed ? "固定" : "浮动";
}

std::string_view OptionsPanel::Words(JoystickSize value) {
    switch (value) {
        case JoystickSize::Small: return "小";
        case JoystickSize::Large: return "大";
        case JoystickSize::Normal: break;
    }
    // Normal leaves the switch by its break and gets its word here, so a value outside the three
    // also returns a word.
    return "中";
}

std::string_view OptionsPanel::Words(FrameRateCap value) {
    switch (value) {
        case FrameRateCap::Thirty: return "30";
        case FrameRateCap::Sixty: return "60";
        case FrameRateCap::Display: break;
    }
    // Display and a value outside the enum share this word, which agrees with Next: it sends such
    // a value to Display.
    return "屏幕";
}

std::string_view OptionsPanel::OnOff(bool value) { return value ? "开" : "关"; }

// With two choices the step is a swap, so two taps restore the first value.
JoystickPlacement OptionsPanel::Next(JoystickPlacement value) {
    return value == JoystickPlacement::Floating ? JoystickPlacement::Fixed : JoystickPlacement::Floating;
}

JoystickSize OptionsPanel::Next(JoystickSize value) {
    switch (value) {
        case JoystickSize::Small: return JoystickSize::Normal;
        case JoystickSize::Normal: return JoystickSize::Large;
        case JoystickSize::Large: break;
    }
    // Large wraps round to Small: three taps from Normal give Large, Small, Normal.
    return JoystickSize::Small;
}

// The order the button steps through: the display's own rate, then 30, then 60.
FrameRateCap OptionsPanel::Next(FrameRateCap value) {
    switch (value) {
        case FrameRateCap::Display: return FrameRateCap::Thirty;
        case FrameRateCap::Thirty: return FrameRateCap::Sixty;
        case FrameRateCap::Sixty: break;
    }
    return FrameRateCap::Display;
}

void OptionsPanel::OnShow() { Refresh(); }

void OptionsPanel::Refresh() {
    ShowValue(joystickPlacementBtn, Words(PlayerOptions::Placement()));
    ShowValue(joystickSizeBtn, Words(PlayerOptions::Size()));
    ShowValue(leftHandedBtn, OnOff(PlayerOptions::LeftHanded()));
    ShowValue(frameRateBtn, Words(PlayerOptions::FrameRate()));
    ShowValue(colourSafeSignsBtn, OnOff(PlayerOptions::ColourSafeSigns()));
    ShowValue(visionConesBtn, OnOff(PlayerOptions::VisionCones()));
}

void OptionsPanel::CycleJoystickPlacement() {
    PlayerOptions::SetPlacement(Next(PlayerOptions::Placement()));
    // The label is read back from PlayerOptions instead of reusing the value just computed, so it
    // shows what the option really holds after the setter. The other handlers do the same.
    ShowValue(joystickPlacementBtn, Words(PlayerOptions::Placement()));
    ClickSound();
}

void OptionsPanel::CycleJoystickSize() {
    PlayerOptions::SetSize(Next(PlayerOptions::Size()));
    ShowValue(joystickSizeBtn, Words(PlayerOptions::Size()));
    ClickSound();
}

void OptionsPanel::ToggleLeftHanded() {
    // An on/off option needs no Next: its negation is the step.
    PlayerOptions::SetLeftHanded(!PlayerOptions::LeftHanded());
    ShowValue(leftHandedBtn, OnOff(PlayerOptions::LeftHanded()));
    ClickSound();
}

void OptionsPanel::CycleFrameRate() {
    PlayerOptions::SetFrameRate(Next(PlayerOptions::FrameRate()));
    ShowValue(frameRateBtn, Words(PlayerOptions::FrameRate()));
    ClickSound();
}

void OptionsPanel::ToggleColourSafeSigns() {
    PlayerOptions::SetColourSafeSigns(!PlayerOptions::ColourSafeSigns());
    ShowValue(colourSafeSignsBtn, OnOff(PlayerOptions::ColourSafeSigns()));
    ClickSound();
}

void OptionsPanel::ToggleVisionCones() {
    PlayerOptions::SetVisionCones(!PlayerOptions::VisionCones());
    ShowValue(visionConesBtn, OnOff(PlayerOptions::VisionCones()));
    ClickSound();
}

}  // namespace game
