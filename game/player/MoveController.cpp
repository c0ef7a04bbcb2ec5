#include "game/player/MoveController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameManager.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<MoveController>("MoveController")
                            .Field("HpBg", &MoveController::HpBg)
                            .Field("gunScope", &MoveController::gunScope)
                            .Field("moveSpeed", &MoveController::moveSpeed)
                            .Method("Init", &MoveController::Init)
                            .Method("SetMouseUpMeg", &MoveController::SetMouseUpMeg)
                            .Method("ReSelf", &MoveController::ReSelf);

void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

engine::RigidBody* MoveController::body() const { return GetComponent<engine::RigidBody>(); }

void MoveController::Init(int) {
    if (engine::RigidBody* rigid = body()) {
        rigid->SetUseGravity(false);
        rigid->SetVelocity(glm::vec3(0));
    }
    transform().SetPosition(glm::vec3(0));
    transform().SetEulerAngles(glm::vec3(0));
    isCollidion = false;
    WallCollision = 0;
    move = false;
    moveSpeed = 100;
    const bool nextScene = GameManager::GetInstance().returnState == ReturnState::ReturnNextScene;
    // Moving on by lift, the character stays hidden until the start lift of the next mini level
    // has carried its copy in; on the ways back it is shown at once.
    Show(gameObject().Find("Model"), !nextScene);
    Show(HpBg.get(), !nextScene);
    // PENDING: the gun in hand, its animation controller, the full magazine, the hit points and
    // the worn skins are reset here with the soldier issue.
}

void MoveController::SetMouseUpMeg() {
    move = false;
    // PENDING: the joystick knob goes back to its rest point and its base is hidden once the
    // game screen exists; movement, aim and shooting arrive with the soldier issue.
}

void MoveController::Hit(int) {
    // PENDING: hit points, the flash and death arrive with the soldier work of this issue.
}

void MoveController::ReSelf() {
    // PENDING: full hit points, the 4 s shield and the character standing again arrive with
    // the soldier issue.
}

}  // namespace game
