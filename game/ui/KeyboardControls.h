#pragma once
// Desktop keys as extra bindings of the game screen's own controls: arrows or WASD hold the
// joystick (a press at its rest point, the finger moved toward the keys' direction), and Esc
// presses the pause button, or the pause panel's continue button while the panel is open.
// Sits on the game screen, so it works only while that screen is shown.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Input;
}

namespace game {

class KeyboardControls : public engine::Component {
public:
    engine::ObjectRef touchArea;    // the joystick's area (TouchMove)
    engine::ObjectRef pauseButton;  // the game screen's pause button
    // The pause panel's continue button, by its path under the panel (the panel is a screen of
    // its own, so it is found through UIManager).
    std::string continuePath = "Panel/ContinueBtn";

    // How far the keys move the finger from the rest point, in canvas units: past the knob's
    // reach, so a key is a full deflection.
    static constexpr float kReach = 100.0f;

    // The direction the held keys give (x right, y up; zero when none or opposite keys).
    static glm::vec2 KeyDirection(const engine::Input& input);

    bool driving() const { return driving_; }

protected:
    void OnCreate() override;
    // In the frame's input phase, before the canvases route the pointer.
    void OnInput() override;
    void OnHide() override;

private:
    bool PanelOpen() const;
    void HandleEscape();
    void Drive();
    void Release();
    void PlaceFinger();

    bool driving_ = false;
    glm::vec2 direction_{0.0f};
};

}  // namespace game
