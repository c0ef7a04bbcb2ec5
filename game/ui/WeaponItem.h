#pragma once
// One gun card of the weapons screen: the gun's picture, attack, magazine and special figure,
// its break-through stars, the label of the slot it sits in, the upgrade button of the
// selected card, the "can upgrade" sign and the video button of a gun still locked.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/DataTables.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class WeaponItem : public engine::Component {
public:
    static constexpr const char* kEquipText = "Text";  // useIng's child: the picture of the slot

    engine::ComponentRef<engine::Image> gunMsgBg;        // background, from UIManager.gunMsgImg
    engine::ComponentRef<engine::Text> gunAtk;           // the gun's attack
    engine::ComponentRef<engine::Text> gunBulletNum;     // magazine size
    engine::ComponentRef<engine::Text> gunSpecialPro;    // the special figure
    engine::ComponentRef<engine::Image> gunSpecialIcon;  // its icon
    engine::ComponentRef<engine::Image> gunIcon;         // the gun picture
    engine::ObjectRef useIng;       // "equipped" label; its child kEquipText is an image of the slot
    engine::ObjectRef btnLevelUp;   // the upgrade button, on the selected card
    engine::ObjectRef star;         // break-through stars, one child each
    engine::ObjectRef canLevelUp;   // the sign that the next step can be paid
    engine::ObjectRef unlockWeapon; // the video button of a gun still locked
    Shoot gunMsg;                   // the gun's record (set by Init, not a template field)
    std::string gunName;
    bool isUse = false;             // the gun sits in a slot
    int useIndex = -1;              // its slot, -1 for none

    // Sets the card up for a gun kind. A name without a gun-table row (a damaged save) leaves
    // the card's figures as they were.
    void Init(const std::string& weaponName);
    // Attack and stars from the saved upgrade level and break-throughs; the sign with them.
    void SetGunMsg();
    void SetEquip(int index);
    void ChangeEquip(int index);
    void NoEquip();
    bool HasEquip() const { return isUse; }
    int GetEquipIndex() const { return useIndex; }
    const std::string& GetGunName() const { return gunName; }
    int GetGunBulletNum() const { return gunMsg.BulletNum; }
    // Select and deselect the card.
    void SetUseGun();
    void Default();
    // The card's tap: the gun into the selected slot; a gun still locked asks for its video.
    void ChangeUseGun();
    // The card's upgrade button.
    void WeaponLevelUp();
    // The card's video button.
    void UnlockWeapon();

    // Whether the gun's next step can be paid: below the maximum, and the money for an upgrade
    // or the diamonds for a due break-through.
    static bool CanAffordNextStep(std::string_view gun);
    // The special figure's text of a gun, shared with the upgrade panel: the fire rate
    // 100 x (1 - ShootSpeed) for the pistol, assault rifle and SMG, "1.0秒" for the sniper
    // rifle, "5  颗/发" for the hunting rifle, Scope / 2 for the grenade launcher. Empty for
    // another name.
    static std::string SpecialFigure(std::string_view gun, const Shoot& record);
    // The row index of the special figure's icon and caption (0 fire rate, 1 sniper rifle,
    // 2 hunting rifle, 3 grenade launcher), or -1 for another name.
    static int SpecialKind(std::string_view gun);

private:
    void ShowEquipLabel(int index);
};

}  // namespace game
