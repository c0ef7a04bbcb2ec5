#pragma once
// The game screen, the heads-up display over a running mini level.
#include "engine/core/Component.h"

namespace game {

class GameUIManager : public engine::Component {
public:
    static GameUIManager* instance;

    // Shows the saved money and diamonds.
    void ShowMoney();

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};

}  // namespace game
