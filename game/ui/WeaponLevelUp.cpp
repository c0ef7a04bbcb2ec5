/*
 * Shows one gun's upgrade state and sells its next step. Init picks the gun and fills what does
 * not change with its level; SetGunMsg redraws the rest from the save and chooses between the
 * upgrade button, the break-through button and the maximum sign. LvUp and Break follow one
 * pattern: check the balance, save payment and progress as a group, redraw, then let the weapons
 * screen refresh its money and cards. The level counts upgrades over the gun's whole life, and a
 * stage's progress is derived from it by subtracting five per break-through.
 */
#include "game/ui/WeaponLevelUp.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/player/MoveController.h"
#include "game/ui/ScreenPictures.h"
#include "game/ui/ScreenText.h"
#include "game/ui/UIManager.h"
#include "game/ui/WeaponItem.h"
#include "game/ui/WeaponUIManager.h"

namespace game {

namespace {
// Three registered names differ little: weaponName is the image, WeaponName the list of its
// pictures, and wName the gun being shown.
const bool registered = engine::RegisterComponent<WeaponLevelUp>("WeaponLevelUp")
                            .Field("weaponName", &WeaponLevelUp::weaponName)
                            .Field("gunAtk", &WeaponLevelUp::gunAtk)
                            .Field("gunBulletNum", &WeaponLevelUp::gunBulletNum)
                            .Field("gunSpecialPro", &WeaponLevelUp::gunSpecialPro)
                            .Field("gunSpecialName", &WeaponLevelUp::gunSpecialName)
                            .Field("gunSpecialIcon", &WeaponLevelUp::gunSpecialIcon)
                            .Field("gunIcon", &WeaponLevelUp::gunIcon)
                            .Field("star", &WeaponLevelUp::star)
                            .Field("pro", &WeaponLevelUp::pro)
                            .Field("WeaponName", &WeaponLevelUp::WeaponName)
                            .Field("SpecialNameImgs", &WeaponLevelUp::SpecialNameImgs)
                            .Field("ProAddNum", &WeaponLevelUp::ProAddNum)
                            .Field("levelUp", &WeaponLevelUp::levelUp)
                            .Field("levelBreak", &WeaponLevelUp::levelBreak)
                            .Field("levelMax", &WeaponLevelUp::levelMax)
                            .Field("lvUpSpendMoneyNum", &WeaponLevelUp::lvUpSpendMoneyNum)
                            .Field("lvBreakSpendGoldNum", &WeaponLevelUp::lvBreakSpendGoldNum)
                            .Field("gunType", &WeaponLevelUp::gunType)
                            .Field("wName", &WeaponLevelUp::wName)
                            .Method("LvUp", &WeaponLevelUp::LvUp)
                            .Method("Break", &WeaponLevelUp::Break)
                            .Method("Return", &WeaponLevelUp::Return);

// Where the attack stands: beside the "+n" while a step is offered, alone at the maximum.
constexpr glm::vec2 kAttackBesideGain(409, 1);
constexpr glm::vec2 kAttackAtMaximum(525, 1);

// A count of 0 or less hides the whole row, and a null parent ends the loop at once.
void ShowChildrenBelow(engine::GameObject* parent, int count) {
    for (size_t i = 0; parent && i < parent->childCount(); ++i) parent->child(i)->SetActive(static_cast<int>(i) < count);
}
}  // namespace

// Works on the current attack that SetGunMsg passes, not on the table's figure. An attack of 37
// gains 5 from an upgrade (5.55 rounded down) and 7 from a break-through (7.4 rounded down).
int WeaponLevelUp::Gain(int attack, bool breakDue) {
    const float factor = breakDue ? 0.2f : 0.15f;
    return static_cast<int>(std::floor(static_cast<float>(attack) * factor));
}

void WeaponLevelUp::Init(const std::string& gunName) {
    const GunTable& guns = GameManager::GetInstance().allGunData;
    const auto row = guns.find(gunName);
    const std::optional<GunType> type = GunTypeFromName(gunName);
    const int kind = WeaponItem::SpecialKind(gunName);
    // Nothing has been written yet, so a refused name keeps the former gun, its figures and its
    // prices consistent with one another.
    if (row == guns.end() || !type || kind < 0) return;
    gunMsg = row->second;
    SetNumberText(gunBulletNum.get(), gunMsg.BulletNum);
    gunType = *type;
    wName = gunName;
    const int v = static_cast<int>(gunType);
    SetPicture(weaponName.get(), Entry(WeaponName, v), true);
    SetPicture(gunIcon.get(), Entry(UIManager::GetInstance().gunImg, v), true);
    // Needs wName and gunMsg of the new gun, hence its place after both.
    SetGunMsg();
    // The grenade launcher's icon has its own picture for the dark panel.
    const int icon = kind == 3 ? 4 : kind;
    // The captions have no extra entry for the grenade launcher, so this uses kind unchanged while
    // the icon below uses the shifted index.
    SetPicture(gunSpecialName.get(), Entry(SpecialNameImgs, kind), true);
    SetPicture(gunSpecialIcon.get(), Entry(WeaponUIManager::GetInstance().weaponSpecialProImgs, icon), false);
    if (engine::Text* special = gunSpecialPro.get()) special->SetText(WeaponItem::SpecialFigure(gunName, gunMsg));
}

// Redraws from the save alone, so it serves both a newly chosen gun and a finished purchase. The
// order inside matters: the ordinary buttons are set first and the maximum then overrides them.
void WeaponLevelUp::SetGunMsg() {
    if (wName.empty()) return;
    GameData& data = GameData::GetInstance();
    const int level = data.GetGunLevelNum(wName);
    const int breaks = data.GetGunLevelBreakNum(wName);
    SetNumberText(lvUpSpendMoneyNum.get(), UpgradePrice(level));
    SetNumberText(lvBreakSpendGoldNum.get(), BreakPrice(breaks));
    const int attack = data.GunAttack(wName, gunMsg.Atk);
    SetNumberText(gunAtk.get(), attack);
    // Level 9 with 1 break-through gives 9 - 5 = 4, still an upgrade; level 10 with 1 gives 5, and
    // the break-through is due.
    const bool breakDue = BreakDue(level, breaks);
    if (engine::Text* gain = ProAddNum.get()) {
        char buffer[16];
        buffer[0] = '+';
        // The buffer holds the plus sign and the longest int, 11 characters. to_chars writes no
        // terminator, so the text is passed on with its length.
        const auto end = std::to_chars(buffer + 1, buffer + sizeof buffer, Gain(attack, breakDue)).ptr;
        gain->SetText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
    }
    ShowIf(levelBreak, breakDue);
    ShowIf(levelUp, !breakDue);
    ShowChildrenBelow(star.get(), breaks);
    // Pips count the upgrades since the last break-through: level 12 with 2 break-throughs lights
    // 2, and level 10 with 1 lights 5 until the break-through is bought.
    ShowChildrenBelow(pro.get(), level - kStageLength * breaks);
    const bool atMaximum = level >= kMaxLevel;
    // At level 30 with 5 break-throughs breakDue is still true, so without this the break-through
    // button would stay beside the maximum sign.
    if (atMaximum) {
        ShowIf(levelUp, false);
        ShowIf(levelBreak, false);
    }
    ShowIf(levelMax, atMaximum);
    // Set both ways because the panel is reused: a gun below the maximum must get back the gain
    // that a finished gun has hidden. The attack's position below is set both ways for the same
    // reason.
    if (engine::Text* gain = ProAddNum.get()) gain->gameObject().SetActive(!atMaximum);
    if (engine::Text* atk = gunAtk.get())
        if (auto* rect = atk->gameObject().GetComponent<engine::RectTransform>())
            rect->anchoredPosition = atMaximum ? kAttackAtMaximum : kAttackBesideGain;
    // Tests the pointer instead of calling GetInstance, which would create a weapons screen if
    // there were none.
    if (WeaponUIManager::_instance)
        if (WeaponItem* card = WeaponUIManager::_instance->CardOf(wName)) card->SetGunMsg();
}

void WeaponLevelUp::LvUp() {
    if (wName.empty()) return;
    GameData& data = GameData::GetInstance();
    const int level = data.GetGunLevelNum(wName);
    // Taken from the level before the step: going from level 4 to 5 costs 500.
    const int price = UpgradePrice(level);
    if (data.Money() < price) {
        UIManager::GetInstance().OpenTipView("钱币不足！");
        return;
    }
    {
        // The inner block ends the group before the redraw, so payment and level are written as
        // one purchase and SetGunMsg then reads the new values.
        const GameData::SaveGroup purchase;
        data.SetMoney(data.Money() - price);
        data.SetGunLevelNum(wName, level + 1);
    }
    SetGunMsg();
    // Less money may put out the sign of every other card.
    if (WeaponUIManager::_instance) WeaponUIManager::_instance->RefreshAfterSpend();
}

// Raises the break-through count and leaves the level alone. From level 5 with 0 break-throughs it
// costs 200 diamonds; afterwards 5 - 5 = 0, so the pips go out and upgrades are offered again.
void WeaponLevelUp::Break() {
    if (wName.empty()) return;
    GameData& data = GameData::GetInstance();
    const int breaks = data.GetGunLevelBreakNum(wName);
    const int price = BreakPrice(breaks);
    if (data.Diamond() < price) {
        UIManager::GetInstance().OpenTipView("钻石不足！");
        return;
    }
    {
        const GameData::SaveGroup purchase;
        data.SetDiamond(data.Diamond() - price);
        data.SetGunLevelBreakNum(wName, breaks + 1);
    }
    SetGunMsg();
    // The spent diamonds may also have paid for a break-through on another card, so its sign has
    // to be worked out again.
    if (WeaponUIManager::_instance) WeaponUIManager::_instance->RefreshAfterSpend();
}

void WeaponLevelUp::Return() {
    GameData& data = GameData::GetInstance();
    // A gun that is not in hand needs nothing here, since the soldier is not carrying it.
    if (!wName.empty() && wName == data.UseGunName())
        if (MoveController* soldier = GameManager::PlayerController()) soldier->SetGun(false, gunMsg.BulletNum);
    // Just deactivates the panel; wName and the figures remain until the next Init.
    WeaponUIManager::GetInstance().HideWeaponLevelUp();
}

}  // namespace game
