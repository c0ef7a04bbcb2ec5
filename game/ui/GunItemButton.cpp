#include "game/ui/GunItemButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/core/GameData.h"
#include "game/ui/GunItem.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<GunItemButton>("GunItemButton");
}

// Taken as early as possible too, so a press in the first frame already reaches the slot.
void GunItemButton::OnCreate() {
    if (engine::GameObject* parent = gameObject().parent()) gunItem = parent->GetComponent<GunItem>();
}

void GunItemButton::OnFirstFrame() {
    if (engine::GameObject* parent = gameObject().parent()) gunItem = parent->GetComponent<GunItem>();
}

void GunItemButton::OnPointerDown(const engine::PointerEvent&) {
    GunItem* item = gunItem.get();
    if (!item) return;
    // only the gun in hand can be reloaded by hand, and only when its magazine is not full
    if (GameData::GetInstance().UseGunName() != item->itemGunName) return;
    if (item->GetGunBullet() == item->gun.BulletNum) return;
    item->press = true;
    if (engine::GameObject* bar = item->PressBarParent()) bar->SetActive(true);
}

void GunItemButton::EndPress() {
    GunItem* item = gunItem.get();
    if (!item) return;
    item->press = false;
    if (engine::GameObject* bar = item->PressBarParent()) bar->SetActive(false);
}

void GunItemButton::OnPointerUp(const engine::PointerEvent&) { EndPress(); }
void GunItemButton::OnPointerLeft(const engine::PointerEvent&) { EndPress(); }
void GunItemButton::OnPointerCancel(const engine::PointerEvent&) { EndPress(); }

}  // namespace game
