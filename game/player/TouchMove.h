#pragma once
// The joystick's touch area on the game screen: it forwards pointer presses and releases to the
// character's MoveController, so that a finger, the mouse, a test's scripted pointer and the
// autoplayer all drive the soldier the same way. A floating joystick starts where the finger lands;
// a fixed one (the player's option) only from a press on its base, from its rest point.
// The joystick belongs to the first pointer (finger) that lands on it: other fingers pressing
// the area meanwhile are ignored, and only its own finger's release lets go (and fires).
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace game {

class TouchMove : public engine::Component, public engine::PointerHandler {
public:
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

    // The pointer holding the joystick, or -1.
    int finger() const { return finger_; }

protected:
    void OnHide() override { finger_ = -1; }

private:
    int finger_ = -1;
};

}  // namespace game
