/*
 * Plays the gun shop by finger, one decision a frame. BeforeFrame books the last purchase, then
 * tries the upgrade panel, the weapons screen and the start screen in turn until one takes the
 * frame. NextErrand works out the errand afresh from the save, so no plan has to be kept in step
 * with it. What carries over is steps_, the count of taps and drags without result; it goes back
 * to zero when Progress sees the save change. At kMostSteps the errand is dropped through
 * givenUp_, and NextErrand then answers None until the level count changes.
 */
#include "app/GunShopper.h"

#include <algorithm>

#include "app/ScreenPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GunTypes.h"
#include "game/ui/UIManager.h"
#include "game/ui/WeaponItem.h"
#include "game/ui/WeaponLevelUp.h"
#include "game/ui/WeaponUIManager.h"

namespace app {

namespace {
constexpr const char* kStartButton = "Canvas/StartUI/StartBtn";
constexpr const char* kWeaponsButton = "Canvas/StartUI/WeaponBtn";
constexpr const char* kWeaponsReturn = "Canvas/WeaponUI/ReturnBtn";
constexpr const char* kTabs[] = {"Canvas/WeaponUI/Tabs/Tab0", "Canvas/WeaponUI/Tabs/Tab1",
                                 "Canvas/WeaponUI/Tabs/Tab2", "Canvas/WeaponUI/Tabs/Tab3"};
constexpr const char* kPanelUpgrade = "Canvas/WeaponUI/GunLevelUp/Panel/LevelUp";
constexpr const char* kPanelBreak = "Canvas/WeaponUI/GunLevelUp/Panel/LevelBreak";
constexpr const char* kPanelClose = "Canvas/WeaponUI/GunLevelUp/Panel/CloseBtn";

// An errand given this many taps and drags without anything coming of it is given up.
constexpr int kMostSteps = 24;

std::string_view NameOf(int gun) { return game::GunTypeName(static_cast<game::GunType>(gun)); }

bool Shown(const engine::ObjectRef& ref) {
    const engine::GameObject* o = ref.get();
    return o && o->activeInHierarchy();
}
}  // namespace

GunShopper::GunShopper(engine::World& world, Finger& finger) : world_(world), finger_(finger) {
    // -1 stands for "not looked yet": a course of zero or more differs from it, so the first
    // Progress reports a change and merely zeroes steps_.
    courseSeen_.fill(-1);
    slotsSeen_.fill(-1);
}

bool GunShopper::BeforeFrame() {
    if (!world_.hasStore()) return false;
    // Must come before the screens: a new tap on the step button overwrites pending_, and the
    // purchase waiting there would be lost.
    Settle();
    // The panel's path lies under Canvas/WeaponUI, so the weapons screen counts as shown while the
    // panel is open. Asked in the other order, the weapons screen would go on tapping behind it.
    return OnPanel() || OnWeaponsScreen() || OnStartScreen();
}

bool GunShopper::Owned(int gun) const { return game::GameData::GetInstance().GetUnlockGunIndex(NameOf(gun)) == 1; }

// The lowest slot that holds the gun, or -1 when none does.
int GunShopper::SlotOf(int gun) const {
    const game::GameData& data = game::GameData::GetInstance();
    for (int k = 0; k < kSlots; ++k)
        if (data.GetUseGunIndex(k) == NameOf(gun)) return k;
    return -1;
}

// Gives 0 when there is no manager or the table has no row for the gun, so such a gun sorts behind
// those with an attack.
int GunShopper::Strength(int gun) const {
    const game::GameManager* gm = game::GameManager::instance;
    if (!gm) return 0;
    const auto row = gm->allGunData.find(NameOf(gun));
    if (row == gm->allGunData.end()) return 0;
    return game::GameData::GetInstance().GunAttack(NameOf(gun), row->second.Atk);
}

// Equipping goes before upgrading, and the first wrong slot is returned, so callers ask again
// after each step. Example: gun 2 has strength 30 and sits in slot 1, gun 0 has 20 and sits in
// slot 0. The order is 2, 0; slot 0 wants gun 2, so the answer is Equip, slot 0, gun 2.
GunShopper::Errand GunShopper::NextErrand() {
    game::GameData& data = game::GameData::GetInstance();
    const int L = data.LevelNum();
    if (L != givenUpAt_) {  // a new level count: everything may be tried again
        givenUp_ = false;
        givenUpAt_ = L;
    }
    if (givenUp_) return {};
    // The owned guns, strongest first; a tie keeps the order the slots have.
    std::array<int, kGuns> order{};
    std::array<int, kGuns> strength{}, slot{};
    int owned = 0;
    for (int g = 0; g < kGuns; ++g) {
        if (!Owned(g)) continue;
        order[static_cast<size_t>(owned++)] = g;
        strength[static_cast<size_t>(g)] = Strength(g);
        const int s = SlotOf(g);
        // A gun in no slot gets 4, one past the last slot. At equal strength it then ranks behind
        // a gun already carried, and no swap is made for nothing.
        slot[static_cast<size_t>(g)] = s < 0 ? kSlots : s;
    }
    const auto before = [&](int a, int b) {
        const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
        if (strength[ua] != strength[ub]) return strength[ua] > strength[ub];
        if (slot[ua] != slot[ub]) return slot[ua] < slot[ub];
        return a < b;
    };
    for (int i = 1; i < owned; ++i)  // six at most: an insertion sort
        for (int j = i; j > 0 && before(order[static_cast<size_t>(j)], order[static_cast<size_t>(j - 1)]); --j)
            std::swap(order[static_cast<size_t>(j)], order[static_cast<size_t>(j - 1)]);
    // Owned guns limit the count too: with WeaponNum 3 and two owned guns it is 2, so the loop
    // does not read past the filled part of order.
    const int slots = std::min({data.WeaponNum(), kSlots, owned});
    for (int k = 0; k < slots; ++k) {
        const int gun = order[static_cast<size_t>(k)];
        if (slot[static_cast<size_t>(gun)] != k) return {Errand::Kind::Equip, k, gun};
    }
    // The gun in hand, while the next step can be paid.
    if (const std::optional<game::GunType> inHand = game::GunTypeFromName(data.GetUseGunIndex(0));
        inHand && game::IsCharacterGun(*inHand) && game::WeaponItem::CanAffordNextStep(NameOf(static_cast<int>(*inHand))))
        return {Errand::Kind::Upgrade, 0, static_cast<int>(*inHand)};
    return {};
}

bool GunShopper::Progress() {
    // A slot filled or a step bought since the last look: the errand got somewhere.
    const game::GameData& data = game::GameData::GetInstance();
    bool changed = false;
    for (int g = 0; g < kGuns; ++g) {
        // Both numbers in one: level 12 with 1 break-through gives 112. The two stay apart as long
        // as levels are below 100.
        const int course = data.GetGunLevelNum(NameOf(g)) + 100 * data.GetGunLevelBreakNum(NameOf(g));
        // There is no early return on a change: each remembered value has to be brought up to
        // date, or the same change would be reported again at the next look.
        changed |= course != courseSeen_[static_cast<size_t>(g)];
        courseSeen_[static_cast<size_t>(g)] = course;
    }
    for (int k = 0; k < kSlots; ++k) {
        const std::optional<game::GunType> type = game::GunTypeFromName(data.GetUseGunIndex(k));
        const int gun = type ? static_cast<int>(*type) : -1;
        changed |= gun != slotsSeen_[static_cast<size_t>(k)];
        slotsSeen_[static_cast<size_t>(k)] = gun;
    }
    return changed;
}

// Compares the gun with the note OnPanel took at the tap. If neither level nor break-throughs
// moved, nothing was bought and nothing is booked; the note is cleared either way, so a tap is
// judged once. The cost is the old balance less the new: 500 coins before and 380 now books 120.
void GunShopper::Settle() {
    if (pending_.gun < 0) return;
    // The step button's tap was taken last frame: what the gun and the balances show now.
    const game::GameData& data = game::GameData::GetInstance();
    const std::string_view name = NameOf(pending_.gun);
    const int level = data.GetGunLevelNum(name), breaks = data.GetGunLevelBreakNum(name);
    if (level != pending_.level || breaks != pending_.breaks)
        purchases_.push_back({std::string(name), breaks > pending_.breaks, level, breaks,
                              pending_.money - data.Money(), pending_.diamonds - data.Diamond()});
    pending_.gun = -1;
}

bool GunShopper::OnPanel() {
    const game::WeaponUIManager* screen = game::WeaponUIManager::_instance;
    if (!screen || !Shown(screen->GunLevelUp)) return false;
    const auto* panel = screen->GunLevelUp.get()->GetComponent<game::WeaponLevelUp>();
    const Errand errand = NextErrand();
    const bool buying = panel && errand.kind == Errand::Kind::Upgrade && panel->wName == NameOf(errand.gun);
    if (Progress()) steps_ = 0;
    if (buying && steps_ < kMostSteps) {
        // A due break-through shows its button in place of the upgrade's.
        const engine::GameObject* step = paths_.Shown(kPanelBreak);
        if (!step) step = paths_.Shown(kPanelUpgrade);
        if (step && finger_.Tap(*step)) {
            const game::GameData& data = game::GameData::GetInstance();
            const std::string_view name = NameOf(errand.gun);
            pending_ = {errand.gun, data.GetGunLevelNum(name), data.GetGunLevelBreakNum(name), data.Money(),
                        data.Diamond()};
            ++steps_;
        }
        // The frame is kept even if the finger did not take the tap; the button is looked for
        // again on the next frame.
        if (step) return true;
    }
    // Reached at the step limit, or when neither step button shows. Without giving up here,
    // NextErrand would name the same upgrade again and the weapons screen would reopen the panel
    // that is about to be closed.
    if (buying) {  // taps on the step button that came to nothing
        givenUp_ = true;
        givenUpAt_ = game::GameData::GetInstance().LevelNum();
    }
    if (const engine::GameObject* close = paths_.Shown(kPanelClose)) finger_.Tap(*close);
    return true;
}

bool GunShopper::OnWeaponsScreen() {
    const game::UIManager* ui = game::UIManager::instance;
    if (!ui || !Shown(ui->WeaponUI) || !game::WeaponUIManager::_instance) return false;
    // Looked at before Run, so that a slot just filled clears the count before Run tests it
    // against the limit.
    if (Progress()) steps_ = 0;
    const Errand errand = NextErrand();
    if (errand.kind != Errand::Kind::None) return Run(errand);
    if (const engine::GameObject* back = paths_.Shown(kWeaponsReturn)) finger_.Tap(*back);
    return true;
}

bool GunShopper::OnStartScreen() {
    const game::UIManager* ui = game::UIManager::instance;
    if (!ui || !Shown(ui->StartUI)) return false;
    const engine::GameObject* weapons = paths_.Shown(kWeaponsButton);
    // The start button must show as well, though it is not tapped here. False leaves the frame to
    // the caller.
    if (!weapons || !paths_.Shown(kStartButton) || NextErrand().kind == Errand::Kind::None) return false;
    finger_.Tap(*weapons);
    return true;
}

bool GunShopper::TapTab(int slot) {
    if (const engine::GameObject* tab = paths_.Shown(kTabs[slot])) {
        if (finger_.Tap(*tab)) ++steps_;
    } else {
        steps_ = kMostSteps;  // no tab to tap: the screen is not as expected
    }
    return true;
}

// Moves the errand on by one stage a frame: the slot's tab, then the card into view, then the tap.
// OnWeaponsScreen has checked that _instance is set, which this relies on. It returns true even on
// giving up; the return button is tapped on a later frame, when NextErrand answers None.
bool GunShopper::Run(const Errand& errand) {
    if (!(errand == errand_)) {
        errand_ = errand;
        steps_ = 0;
    }
    if (steps_ >= kMostSteps) {
        givenUp_ = true;
        givenUpAt_ = game::GameData::GetInstance().LevelNum();
        return true;
    }
    const game::WeaponUIManager& screen = *game::WeaponUIManager::_instance;
    if (screen.weaponIndex != errand.slot) return TapTab(errand.slot);
    const game::WeaponItem* card = screen.CardAt(errand.gun);
    const engine::ScrollRect* list = screen.weaponScroll.get();
    if (!card || !card->gameObject().activeInHierarchy() || !list) {
        // At the limit the next Run gives the errand up, unless Progress clears the count first.
        steps_ = kMostSteps;
        return true;
    }
    if (!finger_.BringIntoView(list->gameObject(), card->gameObject())) {
        ++steps_;
        return true;
    }
    // A gun goes into the selected slot by a tap on its card; the gun in hand's card, selected
    // under tab 0, opens the upgrade panel by its button.
    const engine::GameObject* target = &card->gameObject();
    if (errand.kind == Errand::Kind::Upgrade) {
        target = card->btnLevelUp.get();
        if (!target || !target->activeInHierarchy()) {
            steps_ = kMostSteps;
            return true;
        }
    }
    if (finger_.Tap(*target)) ++steps_;
    return true;
}

}  // namespace app
