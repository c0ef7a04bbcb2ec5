/*
 * Fills one gun card and carries out what a tap on it does to the gun slots. Init ties the card to
 * a gun name and its table record, and the later refreshes work from these two. A tap runs through
 * ChangeUseGun, which sends a locked gun on to UnlockWeapon and otherwise exchanges slots with the
 * card WeaponUIManager remembers as selected. The lasting state is in GameData; isUse and useIndex
 * repeat it on the card, so a change of slot has to update both sides.
 */
#include "game/ui/WeaponItem.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GunTypes.h"
#include "game/player/MoveController.h"
#include "game/sdk/QuillSdk.h"
#include "game/sdk/QuillSdkExtension.h"
#include "game/ui/ScreenPictures.h"
#include "game/ui/ScreenText.h"
#include "game/ui/UIManager.h"
#include "game/ui/WeaponLevelUp.h"
#include "game/ui/WeaponUIManager.h"

namespace game {

namespace {
// The constant exists for its initializer, which registers the component while the program's
// statics are set up.
const bool registered = engine::RegisterComponent<WeaponItem>("WeaponItem")
                            .Field("gunMsgBg", &WeaponItem::gunMsgBg)
                            .Field("gunAtk", &WeaponItem::gunAtk)
                            .Field("gunBulletNum", &WeaponItem::gunBulletNum)
                            .Field("gunSpecialPro", &WeaponItem::gunSpecialPro)
                            .Field("gunSpecialIcon", &WeaponItem::gunSpecialIcon)
                            .Field("gunIcon", &WeaponItem::gunIcon)
                            .Field("useIng", &WeaponItem::useIng)
                            .Field("btnLevelUp", &WeaponItem::btnLevelUp)
                            .Field("star", &WeaponItem::star)
                            .Field("canLevelUp", &WeaponItem::canLevelUp)
                            .Field("unlockWeapon", &WeaponItem::unlockWeapon)
                            .Field("gunName", &WeaponItem::gunName)
                            .Field("isUse", &WeaponItem::isUse)
                            .Field("useIndex", &WeaponItem::useIndex)
                            .Method("ChangeUseGun", &WeaponItem::ChangeUseGun)
                            .Method("WeaponLevelUp", &WeaponItem::WeaponLevelUp)
                            .Method("UnlockWeapon", &WeaponItem::UnlockWeapon)
                            .NeedsOnField("useIng", engine::Needs().Child(WeaponItem::kEquipText));

// The selected card stands raised and larger.
void PlaceBackground(engine::Image* bg, float scale, glm::vec2 at) {
    if (!bg) return;
    bg->gameObject().transform().SetLocalScale(glm::vec3(scale));
    if (auto* rect = bg->gameObject().GetComponent<engine::RectTransform>()) rect->anchoredPosition = at;
}
}  // namespace

// The result is also an index into weaponSpecialProImgs and, on the upgrade panel,
// SpecialNameImgs, so these numbers and the order of those lists must change together. Both Init
// methods take -1 as a reason to stop before writing.
int WeaponItem::SpecialKind(std::string_view gun) {
    const std::optional<GunType> type = GunTypeFromName(gun);
    if (!type) return -1;
    switch (*type) {
        case GunType::PistolDefault:
        case GunType::AssaultRifleDefault:
        case GunType::SMGDefault: return 0;
        case GunType::SniperRifleDefault: return 1;
        case GunType::HuntingRifleDefault: return 2;
        case GunType::GrenadeDefault: return 3;
        default: return -1;
    }
}

std::string WeaponItem::SpecialFigure(std::string_view gun, const Shoot& record) {
    switch (SpecialKind(gun)) {
        case 0: {
            // The general format with 15 significant digits: 0.25 shows 75, 0.15 shows 85.
            char buffer[32];
            // Fifteen digits round away the small binary error of the subtraction, and the g
            // format drops trailing zeros, so a whole result shows no decimal point. The longest
            // such text fits the buffer with its terminator.
            std::snprintf(buffer, sizeof buffer, "%.15g", 100.0 * (1.0 - record.ShootSpeed));
            return buffer;
        }
        case 1: return "1.0秒";
        case 2: return "5  颗/发";
        case 3: return std::to_string(record.Scope / 2);
        default: return {};
    }
}

bool WeaponItem::CanAffordNextStep(std::string_view gun) {
    GameData& data = GameData::GetInstance();
    const int level = data.GetGunLevelNum(gun);
    const int breaks = data.GetGunLevelBreakNum(gun);
    // This test comes first because the break rule can still hold at the maximum: level 30 with 5
    // break-throughs gives 30 - 25 = 5, which counts as due.
    if (level >= WeaponLevelUp::kMaxLevel) return false;
    // A due break-through blocks the upgrade, so diamonds decide and money is ignored. At level 5
    // with 0 break-throughs the price is 200 diamonds; once broken through, level 5 asks for 600
    // money.
    if (WeaponLevelUp::BreakDue(level, breaks)) return data.Diamond() >= WeaponLevelUp::BreakPrice(breaks);
    return data.Money() >= WeaponLevelUp::UpgradePrice(level);
}

void WeaponItem::Init(const std::string& weaponName) {
    const GunTable& guns = GameManager::GetInstance().allGunData;
    const auto row = guns.find(weaponName);
    const int kind = SpecialKind(weaponName);
    // The checks stand before the first write, so a refused name leaves the former gun whole. They
    // also guard the dereference of GunTypeFromName below: a kind of 0 or more means the name gave
    // a type.
    if (row == guns.end() || kind < 0) return;
    gunMsg = row->second;
    gunName = weaponName;
    SetNumberText(gunBulletNum.get(), gunMsg.BulletNum);
    // Reads gunName and gunMsg, so it has to follow their assignment.
    SetGunMsg();

    const WeaponUIManager& screen = WeaponUIManager::GetInstance();
    const int v = static_cast<int>(*GunTypeFromName(weaponName));
    SetPicture(gunIcon.get(), Entry(UIManager::GetInstance().gunImg, v), true);
    SetPicture(gunSpecialIcon.get(), Entry(screen.weaponSpecialProImgs, kind), false);
    if (engine::Text* special = gunSpecialPro.get()) special->SetText(SpecialFigure(weaponName, gunMsg));
    // An unlock index of 0 means locked, the same test as in ChangeUseGun and Default; a finished
    // video writes 1.
    ShowIf(unlockWeapon, GameData::GetInstance().GetUnlockGunIndex(weaponName) == 0);
}

// Nothing is cached: the saved levels are read again on each call, so the upgrade panel and
// RefreshAfterSpend can call it after a purchase. gunMsg.Atk stays the table's figure and is
// passed in afresh.
void WeaponItem::SetGunMsg() {
    if (gunName.empty()) return;
    GameData& data = GameData::GetInstance();
    SetNumberText(gunAtk.get(), data.GunAttack(gunName, gunMsg.Atk));
    const int breaks = data.GetGunLevelBreakNum(gunName);
    // Star i is lit while i is below the count: 2 break-throughs light children 0 and 1 and put
    // out the rest, including stars left lit by another gun.
    if (engine::GameObject* stars = star.get())
        for (size_t i = 0; i < stars->childCount(); ++i) stars->child(i)->SetActive(static_cast<int>(i) < breaks);
    ShowIf(canLevelUp, CanAffordNextStep(gunName));
}

// Changes the slot picture alone; whether the label is visible is up to SetEquip and NoEquip.
void WeaponItem::ShowEquipLabel(int index) {
    engine::GameObject* label = useIng.get();
    engine::GameObject* text = label ? label->Find(kEquipText) : nullptr;
    if (!text) return;
    SetPicture(text->GetComponent<engine::Image>(), Entry(WeaponUIManager::GetInstance().weaponEquipMsgImgs, index),
               false);
}

// Touches the card only. Writing the slot to the save is left to the caller.
void WeaponItem::SetEquip(int index) {
    isUse = true;
    useIndex = index;
    ShowIf(useIng, true);
    ShowEquipLabel(index);
}

// Leaves isUse and the label's visibility alone, so it suits a card that already sits in a slot,
// as the selected one does when ReSetBeforeGun moves it.
void WeaponItem::ChangeEquip(int index) {
    useIndex = index;
    ShowEquipLabel(index);
}

void WeaponItem::NoEquip() {
    // The -1 matters beyond the label: SetWeaponIndex finds a slot's card by useIndex, and a
    // leftover number would select this one.
    useIndex = -1;
    isUse = false;
    ShowIf(useIng, false);
}

// Puts the card into the slot whose tab is open, so weaponIndex must be set before the call. It
// saves nothing; ChangeUseGun does that itself.
void WeaponItem::SetUseGun() {
    WeaponUIManager& screen = WeaponUIManager::GetInstance();
    SetPicture(gunMsgBg.get(), Entry(UIManager::GetInstance().gunMsgImg, 1), false);
    PlaceBackground(gunMsgBg.get(), 1.1f, glm::vec2(0, 10));
    ShowIf(btnLevelUp, true);
    // The icon gives way to the upgrade button here, and Default reverses both.
    if (engine::Image* icon = gunSpecialIcon.get()) icon->gameObject().SetActive(false);
    SetEquip(screen.weaponIndex);
    screen.SetBeforeGun(gunName);
    screen.SetSkinModelWeapon(gunName);
}

// Undoes the selected look but not the slot: a card may be deselected and stay equipped when
// another tab is opened. Background 0 is the plain face, 1 the selected one and 2 the locked one.
void WeaponItem::Default() {
    const std::vector<std::string>& faces = UIManager::GetInstance().gunMsgImg;
    const bool locked = !gunName.empty() && GameData::GetInstance().GetUnlockGunIndex(gunName) == 0;
    SetPicture(gunMsgBg.get(), Entry(faces, locked ? 2 : 0), false);
    PlaceBackground(gunMsgBg.get(), 1.0f, glm::vec2(0, 0));
    ShowIf(btnLevelUp, false);
    if (engine::Image* icon = gunSpecialIcon.get()) icon->gameObject().SetActive(true);
}

// Swaps the tapped gun with the selected one. With tab 1 open on gun A, a tap on B from slot 0
// first moves A to slot 0 and into the hand, then puts B into slot 1.
void WeaponItem::ChangeUseGun() {
    WeaponUIManager& screen = WeaponUIManager::GetInstance();
    if (gunName.empty() || gunName == screen.GetBeforeGun()) return;
    GameData& data = GameData::GetInstance();
    // A gun still locked is won first: the tap asks for its video, whose success equips it.
    if (data.GetUnlockGunIndex(gunName) == 0) {
        UnlockWeapon();
        return;
    }
    const int slot = screen.weaponIndex;
    // Into an empty slot, a gun from another slot leaves that one empty; never slot 0, the
    // gun in hand.
    const bool intoEmptySlot = screen.CardOf(screen.GetBeforeGun()) == nullptr;
    // With no selected card there is nothing to move into slot 0, so the tap is dropped and the
    // gun in hand stays.
    if (intoEmptySlot && isUse && useIndex == 0) return;
    {
        // A swap writes two slots: both or neither, or a gun would sit in two slots.
        const GameData::SaveGroup equip;
        // Needed just for an empty target. In a swap ReSetBeforeGun writes the other gun over this
        // slot.
        if (intoEmptySlot && isUse && useIndex != slot) data.SetUseGunIndex("", useIndex);
        // Must run before SetUseGun, which replaces both the remembered name and this card's
        // useIndex, the two values the exchange starts from.
        screen.ReSetBeforeGun(isUse, useIndex);
        SetUseGun();
        data.SetUseGunIndex(gunName, slot);
        // The gun in hand is stored twice, as slot 0 and as the used name, and both must agree.
        if (slot == 0) data.SetUseGunName(gunName);
    }
    // Covers a gun arriving in slot 0. When the tapped gun leaves slot 0 instead, ReSetBeforeGun
    // has already handed the soldier its replacement.
    if (slot == 0)
        if (MoveController* soldier = GameManager::PlayerController()) soldier->SetGun(false, gunMsg.BulletNum);
}

void WeaponItem::WeaponLevelUp() { WeaponUIManager::GetInstance().OpenWeaponLevelUp(gunName); }

void WeaponItem::UnlockWeapon() {
    const std::string gun = gunName;
    if (gun.empty()) return;
    QuillSdk& sdk = QuillSdk::Instance();
    sdk.ShuShuDotEvent(ShuShuEventName::btnclick, ShuShuFieldName::weaponui_getweapon_video, gun);
    // Leaves before the music is stopped, so this path has none to restart.
    if (!sdk.HasVideo()) {
        UIManager::GetInstance().OpenTipView("暂无广告！");
        return;
    }
    // Both callbacks below start the music again; a further way out of the video would have to do
    // so too.
    SoundManager::GetInstance().StopMusic();
    // The card may be laid out again before the video ends: the gun is carried by name.
    QuillSdkExtension::ShowVideo(
        VideoSceneName::Revive,
        [gun] {
            WeaponUIManager& screen = WeaponUIManager::GetInstance();
            // Looked up at the moment of success. Without an active card of that name the unlock
            // is still saved, but the gun goes into no slot.
            WeaponItem* card = screen.CardOf(gun);
            {
                // The unlock and the slot it is put in are one save.
                const GameData::SaveGroup won;
                // Has to precede ChangeUseGun, which would otherwise find the gun locked and ask
                // for the video again.
                GameData::GetInstance().SetUnlockGunIndex(gun, 1);
                if (card) {
                    ShowIf(card->unlockWeapon, false);
                    card->ChangeUseGun();
                }
            }
            SoundManager::GetInstance().PlayMusic(1);
            QuillSdk::Instance().ShuShuDotEvent(ShuShuEventName::btnclick,
                                                ShuShuFieldName::weaponui_getweapon_video_complete, gun);
        },
        [] { SoundManager::GetInstance().PlayMusic(1); });
}

}  // namespace game
