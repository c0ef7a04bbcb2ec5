#pragma once
// The pause panel over the game screen: continue, or return to the start screen.
#include "engine/core/Component.h"

namespace game {

class PauseUIManager : public engine::Component {
public:
    void Continue();
    void Return();
};

}  // namespace game
