#pragma once
// Sits on the success screen's reward display; its animation's events call these.
#include "engine/core/Component.h"

namespace game {

class GetRewardSound : public engine::Component {
public:
    void CoinSound();
    // Starts the success screen's count-up of the balances.
    void SuccessUIMoneyAdd();
};

}  // namespace game
