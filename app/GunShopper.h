#pragma once
// The built-in player's armoury: what a careful person does with coins and diamonds between
// levels. On the start screen, when the slots do not hold the strongest owned guns (the
// strongest in slot 0, the gun in hand, and so on down) or the gun in hand has a step it can
// pay for, it opens the weapons screen. There it puts each slot's gun in by the slot's tab and
// a tap on the gun's card (dragging the list until the card is in view), then opens the upgrade
// panel of the gun in hand and upgrades it with coins, breaking through with diamonds when
// one is due, while it can pay; it closes the panel and leaves by the return button.
// The strength it compares is the attack the cards show: the table's attack raised by the
// gun's upgrades and break-throughs.
// An errand that does not get anywhere in a number of taps is left until the level count
// changes, so it never keeps the start button waiting for long. Every step bought is kept, with
// what it cost as the balances show it, for the run's report.
#include <array>
#include <string>
#include <vector>

#include "app/Finger.h"
#include "app/ScreenPaths.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

// One step bought on the upgrade panel.
struct GunPurchase {
    std::string gun;
    bool breakThrough = false;  // a break-through for diamonds; otherwise an upgrade for coins
    int level = 0;              // the gun's upgrade level and break-throughs after the step
    int breaks = 0;
    int coins = 0;              // what the balances went down by
    int diamonds = 0;
};

class GunShopper {
public:
    GunShopper(engine::World& world, Finger& finger);

    // Called before every frame while the finger is free; true while it is using the pointer.
    bool BeforeFrame();

    const std::vector<GunPurchase>& purchases() const { return purchases_; }

private:
    static constexpr int kGuns = 6;   // the gun kinds a soldier carries, by kind value
    static constexpr int kSlots = 4;
    // One thing to do on the weapons screen: put gun `gun` into slot `slot`, or upgrade the gun
    // in hand.
    struct Errand {
        enum class Kind { None, Equip, Upgrade } kind = Kind::None;
        int slot = 0;
        int gun = -1;
        bool operator==(const Errand&) const = default;
    };
    // The balances and the gun's course just before a tap on the panel's step button.
    struct Pending {
        int gun = -1;
        int level = 0, breaks = 0, money = 0, diamonds = 0;
    };

    bool OnPanel();
    bool OnWeaponsScreen();
    bool OnStartScreen();
    Errand NextErrand();
    bool Run(const Errand& errand);
    bool TapTab(int slot);
    void Settle();
    int Strength(int gun) const;
    bool Owned(int gun) const;
    int SlotOf(int gun) const;
    bool Progress();

    engine::World& world_;
    mutable ScreenPaths paths_{world_};  // the screen objects it looks at, kept by handle
    Finger& finger_;
    std::vector<GunPurchase> purchases_;
    Pending pending_;
    // The errand under way, and the taps and drags since anything last came of it.
    Errand errand_;
    int steps_ = 0;
    // What the slots and the courses were when last looked at: a change is progress.
    std::array<int, kGuns> courseSeen_{};
    std::array<int, kSlots> slotsSeen_{};
    // Errands gave up at the level count `givenUpAt_`.
    bool givenUp_ = false;
    int givenUpAt_ = -1;
};

}  // namespace app
