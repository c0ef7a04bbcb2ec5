/*
 * Switches one point of the bar between its two looks and sets its pictures. The animator flag and
 * the ring change together in Default and Complete, while Init decides the mini icon on its own,
 * so refilling a point takes both Default and Init.
 */
#include "game/ui/LevelProItem.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<LevelProItem>("LevelProItem")
                            .Field("quan", &LevelProItem::quan)
                            .Field("miniIcon", &LevelProItem::miniIcon)
                            .NeedsAnimator({LevelProItem::kNow}, {}, {}, {});

void ShowImage(const engine::ComponentRef<engine::Image>& image, bool shown) {
    if (engine::Image* i = image.get()) i->gameObject().SetActive(shown);
}
}  // namespace

void LevelProItem::OnCreate() { anim = GetComponent<engine::Animator>(); }

void LevelProItem::Init(bool special, int IconIndex) {
    engine::Image* icon = miniIcon.get();
    if (!icon) return;
    if (!special) {
        icon->gameObject().SetActive(false);
        return;
    }
    icon->gameObject().SetActive(true);
    const std::vector<std::string>& icons = UIManager::GetInstance().levelTipIcon;
    // An index outside the table leaves the icon shown with the sprite it already had: with three
    // entries, 2 is the last one taken, while 3 or -1 changes nothing.
    if (IconIndex >= 0 && IconIndex < static_cast<int>(icons.size())) icon->sprite = icons[IconIndex];
}

void LevelProItem::Default() {
    if (anim) anim->SetBool(kNow, false);
    ShowImage(quan, false);
}

void LevelProItem::Complete() {
    if (anim) anim->SetBool(kNow, true);
    ShowImage(quan, true);
}

void LevelProItem::SetFace(const std::string& sprite) {
    if (auto* image = GetComponent<engine::Image>()) image->sprite = sprite;
}

}  // namespace game
