#pragma once
// The back key: on the frame it goes down, hand the exit to the host's exit dialog, if the
// host has one. Sits on the host listener object.
#include "engine/core/Component.h"

namespace game {

class ExitBtnChecker : public engine::Component {
protected:
    void OnFrame() override;
};

}  // namespace game
