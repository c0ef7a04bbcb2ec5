#pragma once
// The back key: on the frame it goes down, hand the exit to the host's exit dialog, if the
// host has one. Sits on the host listener object. The back key is the phone's back button
// (Key::Back); the desktop's Escape is the pause key and never reaches the exit dialog.
#include "engine/core/Component.h"

namespace game {

class ExitBtnChecker : public engine::Component {
protected:
    void OnFrame() override;
};

}  // namespace game
