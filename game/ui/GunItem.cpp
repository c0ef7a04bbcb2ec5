/*
 * Runs one gun slot from its filling to its reloads. Init() copies the gun's stats and fills the
 * magazine, SetUse() hands the gun and its remaining bullets to the player, and ChangeUseMsg()
 * takes the count back and may start a reload. OnStep() then counts down the reload and,
 * separately, the long press that forces one. Which gun is in hand is not stored here but read
 * from GameData by name. Between reloads of a filled slot, collingTime rests at the gun's full
 * Cooling, ready for the next countdown.
 */
#include "game/ui/GunItem.h"

#include <cstdio>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GunTypes.h"
#include "game/player/MoveController.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<GunItem>("GunItem")
                            .Field("gunBg", &GunItem::gunBg)
                            .Field("gunIcon", &GunItem::gunIcon)
                            .Field("gunBullet", &GunItem::gunBullet)
                            .Field("gunBulletUsePro", &GunItem::gunBulletUsePro)
                            .Field("playerCartridge", &GunItem::playerCartridge)
                            .Field("cartridgeMask", &GunItem::cartridgeMask)
                            .Field("cartridge", &GunItem::cartridge)
                            .Field("cutTime", &GunItem::cutTime)
                            .Field("gunLock", &GunItem::gunLock)
                            .Field("slotIndex", &GunItem::slotIndex)
                            .Method("Init", &GunItem::Init)
                            .Method("Using", &GunItem::Using)
                            .Method("ReDefault", &GunItem::ReDefault)
                            .Method("SetUse", &GunItem::SetUse)
                            .Method("Tap", &GunItem::Tap)
                            .NeedsOnField("gunIcon", engine::Needs().States({GunItem::kUnlockState}));

// Slot icons by gun name: the picture table's order, not the GunType order. A gun missing here
// keeps the icon the slot showed.
int IconIndex(std::string_view name) {
    // Results start at 1 because entry 0 of the icon table is the empty slot's picture:
    // "PistolDefault" is at position 4 here and gives 5. The -1 for an unknown name is turned away
    // by SetPicture().
    constexpr std::string_view kOrder[] = {"AssaultRifleDefault", "SniperRifleDefault", "HuntingRifleDefault",
                                           "GrenadeDefault",      "PistolDefault",      "SMGDefault"};
    for (int i = 0; i < 6; ++i)
        if (kOrder[i] == name) return i + 1;
    return -1;
}

void SetPicture(engine::Image* image, const std::vector<std::string>& table, int index) {
    // The negative test has to come before the cast below, which would turn -1 into a huge index.
    if (!image || index < 0 || index >= static_cast<int>(table.size())) return;
    image->sprite = table[static_cast<size_t>(index)];
    image->SetNativeSize();
}

void Show(const engine::ObjectRef& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// "left/size" into a fixed buffer: the count changes with every shot.
void ShowCount(engine::Text* text, int left, int size) {
    if (!text) return;
    // Two ints of at most 11 characters, the slash and the end mark need 24 bytes, so the text is
    // never cut and n is its true length.
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%d/%d", left, size);
    text->SetText(std::string_view(buffer, static_cast<size_t>(n)));
}

void ShowSeconds(engine::Text* text, double seconds) {
    if (!text) return;
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%.1f", seconds);
    text->SetText(std::string_view(buffer, static_cast<size_t>(n)));
}
}  // namespace

// Multiplies before dividing to keep the integer result useful: 7 of 30 bullets gives 868 / 30 =
// 28, while 7 / 30 first would give 0. A size of 0, as a slot without a magazine may have, gives
// an empty bar instead of a division by zero.
int GunItem::BulletBarWidth(int left, int size) { return size == 0 ? 0 : left * kBulletBarWidth / size; }

engine::GameObject* GunItem::PressBarParent() const {
    engine::RectTransform* bar = playerCartridge.get();
    return bar ? bar->gameObject().parent() : nullptr;
}

// Compares names, so writing a new name to GameData changes the answer of the slots at once, with
// no flag to keep in step. The noGun test keeps an emptied slot from matching an empty name.
bool GunItem::InHand() const { return !noGun && GameData::GetInstance().UseGunName() == itemGunName; }

void GunItem::SetPressBar(float width) {
    if (engine::RectTransform* bar = playerCartridge.get()) bar->sizeDelta = {width, kPressBarHeight};
}

void GunItem::SetBulletBar(float width) {
    if (engine::RectTransform* bar = gunBulletUsePro.get()) bar->sizeDelta = {width, static_cast<float>(kBulletBarHeight)};
}

void GunItem::ShowCountdown() {
    ShowSeconds(cutTime.get(), collingTime);
    // The circle fills as the time runs out: with a Cooling of 2 and 0.5 seconds left it stands at
    // 0.75. A gun with no cooling time shows a full circle, which also avoids dividing by zero.
    if (engine::Image* circle = cartridge.get())
        circle->SetFillAmount(gun.Cooling > 0 ? static_cast<float>(1.0 - collingTime / gun.Cooling) : 1.0f);
}

void GunItem::Init(const std::string& gunName) {
    UIManager& ui = UIManager::GetInstance();
    SetPicture(gunBg.get(), ui.gunBg, 0);
    gameObject().transform().SetLocalScale({1, 1, 1});
    engine::GameObject* pressParent = PressBarParent();
    if (gunName.empty()) {
        Show(gunLock, true);
        noGun = true;
        // an emptied slot forgets its old gun, so a press on it never reads as the gun in hand
        itemGunName.clear();
        gun = Shoot{};
        SetPicture(gunIcon.get(), ui.gunIcon, 0);
        if (engine::Text* count = gunBullet.get()) count->gameObject().SetActive(false);
        if (pressParent) pressParent->SetActive(false);
        SetBulletBar(0);
        SetPressBar(0);
        Show(cartridgeMask, false);
    } else {
        GameData& data = GameData::GetInstance();
        // The name of a newly won gun waits in GameData until a slot is set up with it. Clearing
        // it below makes the next Init() take the other branch, which hides the lock at once.
        if (data.HasNewGunLock() == gunName) {
            // a gun just won: its unlock plays once
            if (engine::Image* icon = gunIcon.get())
                if (auto* animator = icon->gameObject().GetComponent<engine::Animator>()) animator->Play(kUnlockState);
            data.SetHasNewGunLock("");
        } else {
            Show(gunLock, false);
        }
        itemGunName = gunName;
        noGun = false;
        GameManager& game = GameManager::GetInstance();
        if (auto row = game.allGunData.find(gunName); row != game.allGunData.end()) gun = row->second;
        SetPicture(gunIcon.get(), ui.gunIcon, IconIndex(gunName));
        if (engine::Text* count = gunBullet.get()) count->gameObject().SetActive(true);
        if (pressParent) pressParent->SetActive(false);
        // The countdown must be full before any reload starts, because ChangeUseMsg() starts one
        // without setting it.
        collingTime = gun.Cooling;
        bulletNum = gun.BulletNum;
        ShowCount(gunBullet.get(), bulletNum, gun.BulletNum);
        SetBulletBar(static_cast<float>(kBulletBarWidth));
        Show(cartridgeMask, false);
        bulletReload = false;
        // Only the slot in hand passes its count to the player controller; refilling another slot
        // must not change the count of the gun being fired.
        if (InHand())
            if (MoveController* move = GameManager::PlayerController()) move->ChangeBulletOver(gun.BulletNum);
    }
    // Leaves the idle look even when this gun is in hand, so the in-hand look needs a call to
    // Using() afterwards.
    ReDefault();
}

void GunItem::Using() {
    SetPicture(gunBg.get(), UIManager::GetInstance().gunBg, 1);
    gameObject().transform().SetLocalScale({1.1f, 1.1f, 1});
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) rect->anchoredPosition = {0, 44};
}

// Takes back all three changes of Using(): background, scale and the 44 units of lift. It also
// hides the long-press bar.
void GunItem::ReDefault() {
    if (engine::GameObject* pressParent = PressBarParent()) pressParent->SetActive(false);
    SetPicture(gunBg.get(), UIManager::GetInstance().gunBg, 0);
    gameObject().transform().SetLocalScale({1, 1, 1});
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) rect->anchoredPosition = {0, 0};
}

void GunItem::Tap() { SetUse(slotIndex); }

void GunItem::SetUse(int index) {
    // An empty slot, a reloading one and the one already in hand ignore the tap, so a switch
    // cannot cut a reload short.
    if (noGun || bulletReload || InHand()) return;
    MoveController* move = GameManager::PlayerController();
    // The slot's own remaining bullets go along, here and in SetGun() below, so putting a gun
    // aside and taking it back does not refill it.
    if (move) move->ChangeBulletOver(bulletNum);
    GameUIManager& screen = GameUIManager::GetInstance();
    screen.ChangeGun();
    screen.gunUseItemIndex = index;
    if (auto type = GunTypeFromName(itemGunName))
        GameManager::GetInstance().ChangePlayerAnimatorController(static_cast<int>(*type));
    Using();
    // From here on InHand() is true for this slot; the early return above relied on the old name
    // still being set.
    GameData::GetInstance().SetUseGunName(itemGunName);
    if (move) move->SetGun(false, bulletNum);
    SoundManager::GetInstance().ClickBtn();
}

// A reload only raises the flag and the cover; the time comes from collingTime, which already
// holds the full Cooling. Asking again during a reload therefore does not restart the countdown.
// 15 bullets of 30 give a bar of 62.
void GunItem::ChangeUseMsg(int butnum, bool Reload) {
    ShowCount(gunBullet.get(), butnum, gun.BulletNum);
    bulletNum = butnum;
    SetBulletBar(static_cast<float>(BulletBarWidth(bulletNum, gun.BulletNum)));
    if (!Reload) return;
    bulletReload = true;
    Show(cartridgeMask, true);
    // Label and circle are set now so that the cover does not open on values left from the
    // previous reload before the next step.
    ShowSeconds(cutTime.get(), gun.Cooling);
    if (engine::Image* circle = cartridge.get()) circle->SetFillAmount(0);
}

void GunItem::OnStep() {
    const float t = world().time().deltaTime;
    // Runs whether or not the gun is in hand, which is how a gun put aside finishes its reload.
    if (bulletReload) {
        collingTime -= t;
        if (collingTime <= 0) {
            bulletReload = false;
            // Made full again for the next reload. ShowCountdown() below still runs in this step
            // and so writes the full time and an empty circle, behind a cover that is already
            // hidden.
            collingTime = gun.Cooling;
            Show(cartridgeMask, false);
            ChangeUseMsg(gun.BulletNum, false);
            if (InHand())
                if (MoveController* move = GameManager::PlayerController()) move->ChangeBulletOver(gun.BulletNum);
        }
        ShowCountdown();
    }
    if (!press) return;
    // The gun can leave the hand or start a reload while the slot is still held; the press is then
    // dropped along with its bar.
    if (!InHand() || bulletReload) {
        pressTime = 0;
        press = false;
        SetPressBar(0);
        if (engine::GameObject* pressParent = PressBarParent()) pressParent->SetActive(false);
        return;
    }
    pressTime += t;
    // The bar's width follows the held time: 94 at half a second and 188 at the one second that
    // triggers the reload.
    SetPressBar(pressTime * kPressBarPerSecond);
    if (pressTime < kLongPressSeconds) return;
    // a reload by hand goes straight to the slot: the game screen's automatic switch is not asked
    pressTime = 0;
    press = false;
    if (engine::GameObject* pressParent = PressBarParent()) pressParent->SetActive(false);
    // Bullets still in the magazine are given up. The count is already 0 when the player
    // controller is called, while the slot's reload flag is raised only afterwards by
    // ChangeUseMsg().
    bulletNum = 0;
    if (MoveController* move = GameManager::PlayerController()) move->PlayerChangeBullet();
    ChangeUseMsg(0, true);
}

}  // namespace game
