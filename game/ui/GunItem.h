#pragma once
// One gun slot of the game screen: the gun's icon, its magazine as a count and a bar, and,
// while it reloads, a cover with a countdown and a filling circle. Each slot keeps its own
// magazine and reload timer, so a gun put aside while reloading finishes in the background.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/DataTables.h"
#include "game/core/GunTypes.h"

namespace engine {
class Image;
class Text;
class RectTransform;
}  // namespace engine

namespace game {

class GunItem : public engine::Component {
public:
    static constexpr const char* kUnlockState = "GunLock";  // gunIcon's animation when a gun was just won
    static constexpr int kBulletBarWidth = 124;   // magazine bar when full
    static constexpr int kBulletBarHeight = 34;
    static constexpr float kPressBarPerSecond = 188.0f;  // long-press bar growth
    static constexpr float kPressBarHeight = 36.0f;
    static constexpr float kLongPressSeconds = 1.0f;

    // Made with the scene: room for a gun's name now, not when a slot first takes a gun in play.
    GunItem() { itemGunName.reserve(kGunNameRoom); }

    Shoot gun;                                         // stats of the slot's gun
    engine::ComponentRef<engine::Image> gunBg;         // slot background
    engine::ComponentRef<engine::Image> gunIcon;       // carries an Animator with kUnlockState
    engine::ComponentRef<engine::Text> gunBullet;      // "left/size"
    engine::ComponentRef<engine::RectTransform> gunBulletUsePro;  // magazine bar
    engine::ComponentRef<engine::RectTransform> playerCartridge;  // long-press bar; parent shown while pressed
    engine::ObjectRef cartridgeMask;                   // reload cover
    engine::ComponentRef<engine::Image> cartridge;     // reload circle, fill 0..1
    engine::ComponentRef<engine::Text> cutTime;        // reload countdown "0.0"
    std::string itemGunName;                           // empty for an empty slot
    float pressTime = 0;                               // seconds of the running long press
    bool press = false;                                // a long press is running
    engine::ObjectRef gunLock;                         // lock sign of an empty slot
    int slotIndex = 0;                                 // this slot's index in the gun group (for taps)

    // Sets the slot up for `gunName` (empty: an empty slot); refills it and ends any reload.
    void Init(const std::string& gunName);
    // The in-hand look and the idle look.
    void Using();
    void ReDefault();
    // Takes the slot's gun into hand; `index` is the slot's own index.
    void SetUse(int index);
    // A tap on the slot: SetUse with the slot's own index (buttons call methods without arguments).
    void Tap();
    // Shows `butnum` bullets left and, if `Reload`, starts the slot's reload.
    void ChangeUseMsg(int butnum, bool Reload);

    bool ReturnReload() const { return bulletReload; }
    bool HasGunMsg() const { return noGun; }
    const std::string& GetGunName() const { return itemGunName; }
    int GetGunBullet() const { return bulletNum; }
    double CollingTime() const { return collingTime; }

    // The long-press bar's parent (shown only while a long press runs); nullptr when unset.
    engine::GameObject* PressBarParent() const;
    // The magazine bar's width for `left` bullets of a magazine of `size`.
    static int BulletBarWidth(int left, int size);

protected:
    void OnStep() override;

private:
    bool InHand() const;
    void SetPressBar(float width);
    void SetBulletBar(float width);
    void ShowCountdown();

    bool bulletReload = false;
    int bulletNum = 0;
    double collingTime = 0;
    bool noGun = false;
};

}  // namespace game
