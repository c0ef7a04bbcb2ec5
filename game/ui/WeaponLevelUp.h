#pragma once
// The gun upgrade panel of the weapons screen: a gun's figures, its break-through stars and
// the upgrade pips of the current stage, and one of three things to do next: an upgrade for
// money, a break-through for diamonds (after every fifth upgrade), or nothing at the maximum.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/DataTables.h"
#include "game/core/GunTypes.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class WeaponLevelUp : public engine::Component {
public:
    engine::ComponentRef<engine::Image> weaponName;      // the gun's name picture
    engine::ComponentRef<engine::Text> gunAtk;
    engine::ComponentRef<engine::Text> gunBulletNum;
    engine::ComponentRef<engine::Text> gunSpecialPro;
    engine::ComponentRef<engine::Image> gunSpecialName;  // caption of the special figure
    engine::ComponentRef<engine::Image> gunSpecialIcon;
    engine::ComponentRef<engine::Image> gunIcon;
    engine::ObjectRef star;                              // five stars, one per break-through
    engine::ObjectRef pro;                               // five pips, upgrades of this stage
    std::vector<std::string> WeaponName;                 // name pictures by GunType value
    std::vector<std::string> SpecialNameImgs;            // captions: fire rate, sniper, hunting, grenade
    engine::ComponentRef<engine::Text> ProAddNum;        // "+n", what the next step adds
    engine::ObjectRef levelUp;                           // the upgrade button group
    engine::ObjectRef levelBreak;                        // the break-through button group
    engine::ObjectRef levelMax;                          // the maximum sign
    engine::ComponentRef<engine::Text> lvUpSpendMoneyNum;
    engine::ComponentRef<engine::Text> lvBreakSpendGoldNum;
    GunType gunType = GunType::AssaultRifleDefault;
    Shoot gunMsg;                                        // set by Init, not a template field
    std::string wName;

    static constexpr int kMaxLevel = 30;     // no step is offered from here
    static constexpr int kStageLength = 5;   // upgrades between two break-throughs

    // Prices and rules of the steps, from the saved level L and break-throughs B.
    static int UpgradePrice(int level) { return 100 * level + 100; }
    static int BreakPrice(int breaks) { return 200 * breaks + 200; }
    static bool BreakDue(int level, int breaks) { return level - kStageLength * breaks >= kStageLength; }
    // What the next step adds to attack `attack`: 20 % before a break-through, else 15 %,
    // in 32-bit float, rounded down.
    static int Gain(int attack, bool breakDue);

    // Sets the panel up for a gun; a name that is not a gun kind with a table row (a damaged
    // save) leaves it as it was.
    void Init(const std::string& gunName);
    // Prices, attack, "+n", the button offered, stars and pips; the gun's card follows.
    void SetGunMsg();
    // The upgrade button (money) and the break-through button (diamonds).
    void LvUp();
    void Break();
    // The close button: the gun in hand is taken again so its new attack counts.
    void Return();
};

}  // namespace game
