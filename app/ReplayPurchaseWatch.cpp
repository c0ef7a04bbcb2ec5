/*
 * Compares the gun on the open upgrade panel with the state kept from the frame before, and lists
 * a purchase when its level or break count has changed.
 */
#include "app/ReplayPurchaseWatch.h"

#include "engine/core/GameObject.h"
#include "game/core/GameData.h"
#include "game/ui/WeaponLevelUp.h"
#include "game/ui/WeaponUIManager.h"

namespace app {

void ReplayPurchaseWatch::AfterFrame() {
    const game::WeaponUIManager* screen = game::WeaponUIManager::_instance;
    const engine::GameObject* panelObject = screen ? screen->GunLevelUp.get() : nullptr;
    const auto* panel = panelObject && panelObject->activeInHierarchy() ? panelObject->GetComponent<game::WeaponLevelUp>() : nullptr;
    if (!panel || panel->wName.empty()) {
        watching_ = false;
        return;
    }
    const game::GameData& data = game::GameData::GetInstance();
    const int level = data.GetGunLevelNum(panel->wName), breaks = data.GetGunLevelBreakNum(panel->wName);
    const int money = data.Money(), diamonds = data.Diamond();
    // The first frame on a gun only sets the baseline, so switching guns counts as no purchase.
    // Money going from 500 to 380 is listed as 120 spent.
    if (watching_ && panel->wName == gun_ && (level != level_ || breaks != breaks_))
        purchases_.push_back({gun_, breaks > breaks_, level, breaks, money_ - money, diamonds_ - diamonds});
    if (!watching_ || panel->wName != gun_) gun_ = panel->wName;
    watching_ = true;
    level_ = level;
    breaks_ = breaks;
    money_ = money;
    diamonds_ = diamonds;
}

}  // namespace app
