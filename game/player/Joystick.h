#pragma once
// Reads the pointer as the joystick's touch area would and forwards presses and releases to
// the character's MoveController, so that a finger, the mouse, a test's scripted pointer or
// the autoplayer all drive the soldier the same way.
// PENDING: the game screen's touch area (TouchMove) takes this over once the game screen
// exists: it also raises the guide hand's fade (GameUIManager.leaderHide) on a press.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class Joystick : public engine::Component {
public:
    // Width of the drawable area in pixels: the joystick deflection is measured in screen
    // widths on both axes. PENDING: the window reports its size once the renderer exists.
    float screenWidth = 1080;

    // Where the pointer is now, in drawable pixels.
    glm::vec2 PointerPosition() const;

protected:
    void OnFrame() override;
    void OnHide() override;

private:
    bool held_ = false;
};

}  // namespace game
