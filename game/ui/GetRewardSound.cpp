/*
 * Gives the reward animation two events to call by name: one plays the coin sound, the other
 * raises a static flag on SuccessUIManager, so no reference to that screen is needed.
 */
#include "game/ui/GetRewardSound.h"

#include "engine/core/ComponentRegistry.h"
#include "game/audio/SoundManager.h"
#include "game/ui/SuccessUIManager.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<GetRewardSound>("GetRewardSound")
                            .Method("CoinSound", &GetRewardSound::CoinSound)
                            .Method("SuccessUIMoneyAdd", &GetRewardSound::SuccessUIMoneyAdd);
}

void GetRewardSound::CoinSound() { SoundManager::GetInstance().PlaySound(SoundType::GetCoin, 1.0f); }

void GetRewardSound::SuccessUIMoneyAdd() { SuccessUIManager::addMoney = true; }

}  // namespace game
