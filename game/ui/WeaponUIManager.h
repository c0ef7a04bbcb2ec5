#pragma once
// The weapons screen, opened over the start screen: the four slot tabs, one card per gun kind
// reached by the level count, the preview model holding the selected gun, money and diamonds,
// and the upgrade panel (GunLevelUp). Slot 0 holds the gun in hand.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Animator;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class WeaponItem;

class WeaponUIManager : public engine::Component {
public:
    static WeaponUIManager& GetInstance();
    static WeaponUIManager* _instance;

    engine::ComponentRef<engine::Text> goldNum;
    engine::ComponentRef<engine::Text> diamondNum;
    engine::ComponentRef<engine::Image> weaponNameImg;    // name picture of the selected gun
    engine::ComponentRef<engine::Animator> weaponIconAnim;  // highlight, state kLightState
    engine::ObjectRef GunLevelUp;                         // the upgrade panel (a WeaponLevelUp)
    // The preview model, the object named "UIShowModel" (looked up when the screen is made),
    // and its child "Weapons" with one child per gun kind, named by kind. Either absent, the
    // screen runs without a preview.
    engine::ObjectRef skinModel;
    engine::ObjectRef skinModelWeapon;
    engine::ObjectRef weaponContent;                      // the cards: child i is gun kind i
    engine::ComponentRef<engine::ScrollRect> weaponScroll;
    std::string beforeGunName;                            // the gun of the selected card
    int weaponIndex = 0;                                  // the selected slot, 0..3
    std::vector<engine::ComponentRef<engine::Image>> weaponIndexBtn;  // the tabs; child kTabNumber an image
    std::vector<std::string> weaponIndexImgs;     // tab faces: [0] not selected, [1] selected
    std::vector<std::string> weaponNumberImgs;    // [k] slot k, [k + 4] slot k selected, [8] locked
    std::vector<std::string> weaponEquipMsgImgs;  // "equipped in slot k", by slot
    // Special-figure icons: [0] fire rate, [1] sniper rifle, [2] hunting rifle, [3] grenade
    // launcher on a card, [4] grenade launcher on the upgrade panel.
    std::vector<std::string> weaponSpecialProImgs;

    static constexpr int kSlotCount = 4;
    static constexpr const char* kLightState = "Light";  // weaponIconAnim's highlight
    static constexpr const char* kTabNumber = "Num";     // a tab's child: the picture of its number

    void ShowMoney();
    void InitWeaponIndex();
    // A tab: a slot below WeaponNum becomes the selected one.
    void SetWeaponIndex(int weaIndex);
    // The four tabs' buttons (a button calls a method without arguments).
    void SetWeaponIndex0() { SetWeaponIndex(0); }
    void SetWeaponIndex1() { SetWeaponIndex(1); }
    void SetWeaponIndex2() { SetWeaponIndex(2); }
    void SetWeaponIndex3() { SetWeaponIndex(3); }
    // The preview holds this gun (an unknown name changes nothing).
    void SetSkinModelWeapon(const std::string& weaponName);
    // Slides the list to the normalised position over about 0.1 s.
    void ScrollMove(float distance);
    void SetBeforeGun(const std::string& weaponName) { beforeGunName = weaponName; }
    const std::string& GetBeforeGun() const { return beforeGunName; }
    // The gun of the selected card hands its slot over when another card is chosen: it leaves
    // the slot, or moves into the chosen gun's former slot (`useIndex`) when that had one.
    void ReSetBeforeGun(bool isUse, int useIndex);
    void OpenWeaponLevelUp(const std::string& gunName);
    void HideWeaponLevelUp();
    // The return button.
    void Return();

    // The card of gun kind `index`, or nullptr.
    WeaponItem* CardAt(int index) const;
    // The card listed for a gun name, or nullptr.
    WeaponItem* CardOf(std::string_view gunName) const;
    // After a spend: money and diamonds, and every listed card's figures and sign.
    void RefreshAfterSpend();
    // The list to card i (no card: nothing).
    void ScrollToCard(int index);

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroyed() override;

private:
    engine::Sequence ScrollSequence(float distance);
    void DressTab(int k, int face, int number);
    // The soldier's worn body and head on the preview (hidden while guns are shown).
    void ShowWornSkins(bool shown);
};

}  // namespace game
