#include "game/player/Joystick.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/player/MoveController.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<Joystick>("Joystick").Field("screenWidth", &Joystick::screenWidth);

// The character of the game manager; in a scene without one, the character this reader sits on.
MoveController* Character(const engine::GameObject& self) {
    engine::GameObject* player = GameManager::instance ? GameManager::instance->Player.get() : nullptr;
    return player ? player->GetComponent<MoveController>() : self.GetComponent<MoveController>();
}

// The touch area lies on the game screen: with the screen hidden a press reaches nothing.
bool TouchAreaShown() {
    if (!UIManager::instance) return true;
    engine::GameObject* screen = UIManager::instance->GameUI.get();
    return !screen || screen->activeInHierarchy();
}
}  // namespace

glm::vec2 Joystick::PointerPosition() const { return world().input().pointerPosition; }

void Joystick::OnFrame() {
    const bool down = world().input().pointerHeld;
    if (down == held_) return;
    if (down) {
        if (!TouchAreaShown()) return;  // a press elsewhere is not the joystick's
        held_ = true;
        if (MoveController* move = Character(gameObject())) move->SetMouseDownMeg();
    } else {
        held_ = false;
        if (MoveController* move = Character(gameObject())) move->SetMouseUpMeg();
    }
}

void Joystick::OnHide() { held_ = false; }

}  // namespace game
