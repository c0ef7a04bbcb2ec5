/*
 * Carries a coin from its throw to its pickup. Jump resets the state left by the last use and
 * throws the coin; OnFrame then ages it, watches the distance to the player object and, after the
 * rest time, steers it there with its collider turned into a trigger. A solid coin is therefore
 * picked up through OnContactBegin and a homing one through OnTriggerEnter. Both end in PickUp,
 * which files the coin back in the pool.
 */
#include "game/level/MoneyProp.h"

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/Layers.h"
#include "engine/physics/RigidBody.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/ui/GameUIManager.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<MoneyProp>("MoneyProp")
                            .Field("follow", &MoneyProp::follow)
                            .Field("time", &MoneyProp::time)
                            .Method("Jump", &MoneyProp::Jump);

constexpr float kHomingRange = 10.0f;
constexpr float kHomingSpeed = 20.0f;
constexpr float kRestSeconds = 1.0f;
}  // namespace

void MoneyProp::Jump() {
    follow = false;
    time = 0;
    // A coin swept back while homing in was pooled with a trigger for a collider; thrown again
    // it must land on the floor, not fall through it.
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetTrigger(false);
    // The sideways axes each get -490 to 490 and the upward one 490 to 1470, so the throw is never
    // downward; three draws of 0.5 give (0, 980, 0).
    engine::Random& random = world().random();
    const float r1 = random.Range(0.0f, 1.0f);
    const float r2 = random.Range(0.0f, 1.0f);
    const float r3 = random.Range(0.0f, 1.0f);
    if (auto* body = GetComponent<engine::RigidBody>())
        body->AddForce({980 * r1 - 490, 980 * r2 + 490, 980 * r3 - 490}, engine::ForceMode::Force);
}

void MoneyProp::OnFrame() {
    if (time <= kRestSeconds) time += world().time().deltaTime;
    engine::GameObject* player = GameManager::GetInstance().Player.get();
    if (!player) return;
    const glm::vec3 coin = transform().position();
    const glm::vec3 target = player->transform().position();
    // Coming into range counts even during the rest second, so a character who leaves again before
    // it ends is still followed.
    if (glm::distance(target, coin) < kHomingRange) follow = true;
    else if (!follow) return;
    if (time < kRestSeconds) return;
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetTrigger(true);
    const glm::vec3 toward = target + glm::vec3(0, 0.5f, 0) - coin;
    const float length = glm::length(toward);
    // Set afresh on each homing frame, which keeps the speed at 20: an offset of (0, 3, 4) has
    // length 5 and gives (0, 12, 16). A zero offset has no direction to divide out, so the coin
    // stops.
    if (auto* body = GetComponent<engine::RigidBody>())
        body->SetVelocity(length > 0 ? toward / length * kHomingSpeed : glm::vec3(0));
}

void MoneyProp::OnContactBegin(const engine::Contact& contact) {
    engine::GameObject* other = contact.other.get();
    if (other && other->layer() == game::Layer::Player) PickUp(1.0f);
}

void MoneyProp::OnTriggerEnter(engine::GameObject& other) {
    if (other.layer() == game::Layer::Player) PickUp(0.5f);
}

void MoneyProp::PickUp(float effectHeight) {
    if (!gameObject().activeInHierarchy()) return;  // already picked up in this step
    if (auto* body = GetComponent<engine::RigidBody>()) body->SetVelocity(glm::vec3(0));
    SoundManager::GetInstance().PlaySound(SoundType::GetCoin, 1.0f);
    MapManager& map = MapManager::GetInstance();
    map.GetFx("Fx", transform().position() + glm::vec3(0, effectHeight, 0), glm::vec3(0));
    GameData& data = GameData::GetInstance();
    data.AddMoney(1);
    GameManager::GetInstance().coinsPickedUpThisRun += 1;
    if (GameUIManager* screen = GameUIManager::instance) screen->ShowMoney();
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetTrigger(false);
    // Deactivates the coin, which is what lets the check at the top turn away a second contact.
    map.PutProp(gameObject());
}

}  // namespace game
