#include "game/ui/GameUIManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/player/MoveController.h"

namespace game {

GameUIManager* GameUIManager::instance = nullptr;

namespace {
const bool registered = engine::RegisterComponent<GameUIManager>("GameUIManager")
                            .Field("joystickArea", &GameUIManager::joystickArea)
                            .Field("joystickBan", &GameUIManager::joystickBan)
                            .Field("screenSize", &GameUIManager::screenSize)
                            .Method("ShowMoney", &GameUIManager::ShowMoney);

constexpr float kKnobRadius = 60.0f;

}  // namespace

void GameUIManager::OnCreate() { instance = this; }

void GameUIManager::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void GameUIManager::ShowMoney() {
    // PENDING: the money and diamond texts of the game screen show the saved amounts here once
    // the interface toolkit and the game screen's layout exist (screens issue).
}

void GameUIManager::ChangeBan(const glm::vec2& mousePos, const glm::vec2& mousemovePos) {
    if (engine::GameObject* base = joystickBan.get()) {
        base->SetActive(true);
        base->transform().SetLocalPosition({mousePos.x - screenSize.x * 0.5f, mousePos.y - screenSize.y * 0.5f, 0});
    }
    glm::vec2 offset = mousemovePos - mousePos;
    if (glm::length(offset) >= kKnobRadius) offset = glm::normalize(offset) * kKnobRadius;
    if (engine::GameObject* knob = joystickArea.get()) knob->transform().SetLocalPosition({offset.x, offset.y, 0});
}

void GameUIManager::OnShow() {
    // Each showing of the game screen refills the gun in hand and ends its reload.
    reloadLeft_ = 0;
    if (MoveController* move = GameManager::PlayerController()) move->ChangeBulletOver(move->gun.BulletNum);
}

void GameUIManager::SetGunMsg(int, bool bulletReload) {
    // PENDING: the gun slots show the magazine count and the reload cover, and a reload takes
    // the next usable gun into hand, once the slots exist (screens issue). Until then the
    // reload of the gun in hand is counted here, on the step clock, as its slot will count it.
    if (!bulletReload) return;
    if (MoveController* move = GameManager::PlayerController()) reloadLeft_ = static_cast<float>(move->gun.Cooling);
}

void GameUIManager::OnStep() {
    if (reloadLeft_ <= 0) return;
    reloadLeft_ -= world().time().deltaTime;
    if (reloadLeft_ > 0) return;
    reloadLeft_ = 0;
    if (MoveController* move = GameManager::PlayerController()) move->ChangeBulletOver(move->gun.BulletNum);
}

void GameUIManager::ChangeBossState(float, float) {
    // PENDING: the boss banner's bars "Pro1" and "Pro2" take the fractions here once the
    // banner is laid out (screens issue).
}

}  // namespace game
