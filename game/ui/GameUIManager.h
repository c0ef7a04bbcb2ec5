#pragma once
// The game screen, the heads-up display over a running mini level: the joystick graphics, the
// gun slots' messages, the boss banner, money and diamonds.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class GameUIManager : public engine::Component {
public:
    static GameUIManager* instance;

    // PENDING: the screen's layout (the knob, the base, the slots, the banner, the texts) is
    // built with the screens issue; until then these are unset and only the logic below runs.
    engine::ObjectRef joystickArea;  // the knob; anchored at (0, -570) at rest
    engine::ObjectRef joystickBan;   // the base, shown while the joystick is held
    bool leaderHide = false;         // the guide hand fades (the first touch of the joystick)
    // The drawable's size in pixels, set by the program from its window.
    glm::vec2 screenSize{1080.0f, 1920.0f};

    // Shows the saved money and diamonds.
    void ShowMoney();
    // The joystick graphics for a press at `mousePos` with the finger at `mousemovePos`.
    void ChangeBan(const glm::vec2& mousePos, const glm::vec2& mousemovePos);
    // The magazine count and the reload flag of the gun in hand.
    void SetGunMsg(int bulletnum, bool bulletReload);
    // The boss banner's bars, as fractions of the boss's maximum.
    void ChangeBossState(float Hp, float BeforeHp);

    float reloadLeft() const { return reloadLeft_; }

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnStep() override;
    void OnDestroyed() override;

private:
    float reloadLeft_ = 0;  // seconds of the reload of the gun in hand still to run
};

}  // namespace game
