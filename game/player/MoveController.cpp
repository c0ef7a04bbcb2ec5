// The character controller's set-up, the joystick and the physics step. Its other parts:
// movement and the wall slide (MoveControllerMovement.cpp), targeting (MoveControllerTargeting.cpp), firing and the guns
// (MoveControllerFiring.cpp), hit points, death and revival (MoveControllerHealth.cpp). The
// camera follows him by a component of its own on the camera (CameraFollow).
#include "game/player/MoveController.h"
#include "game/player/SoldierNames.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/player/MoveControllerParts.h"
#include "game/player/SkinController.h"
#include "game/ui/GameUIManager.h"

namespace game {

using namespace move_parts;

namespace {
using namespace soldier_names;

const bool registered = engine::RegisterComponent<MoveController>("MoveController")
                            .Field("gunScope", &MoveController::gunScope)
                            .Field("changeGunFx", &MoveController::changeGunFx)
                            .Field("HpBg", &MoveController::HpBg)
                            .Field("NoAmmun", &MoveController::NoAmmun)
                            .Field("reviveFx", &MoveController::reviveFx)
                            .Field("reviveTime", &MoveController::reviveTime)
                            .Field("cameraDistance", &MoveController::cameraDistance)
                            .Field("moveSpeed", &MoveController::moveSpeed)
                            .Field("rayDistance", &MoveController::rayDistance)
                            .Field("firePoints", &MoveController::firePoints)
                            .Method("Init", &MoveController::Init)
                            .Method("SetMouseDownMeg", &MoveController::SetMouseDownMeg)
                            .Method("SetMouseUpMeg", &MoveController::SetMouseUpMeg)
                            .Method("ReSelf", &MoveController::ReSelf)
                            .Method("Hit", &MoveController::Hit)
                            .Method("InitPro", &MoveController::InitPro)
                            .Method("ShowNoAmmun", &MoveController::ShowNoAmmun)
                            .Method("ChangeBulletOver", &MoveController::ChangeBulletOver)
                            .Method("PlayerChangeBullet", &MoveController::PlayerChangeBullet)
                            .NeedsChild(MoveController::kRay)
                            .NeedsOnChild(MoveController::kModel,
                                          engine::Needs()
                                              .Bools({kMove, kRun, kSurprised})
                                              .Triggers({kShoot, kReload, kDeathTriggers[0], kDeathTriggers[1]})
                                              .States({kIdle}))
                            .NeedsAnimator({}, {kRecoil}, {}, {})
                            .NeedsOnField("changeGunFx",
                                          engine::Needs().Child(kChangeGunRoot).FirstLayerStates({kChangeGunState}))
                            .NeedsOnField("NoAmmun", engine::Needs().FirstLayerStates({kNoAmmunState}))
                            .NeedsOnField("reviveFx", engine::Needs().OnChild(
                                                          kShieldFx, engine::Needs().FirstLayerStates({kShieldState})));
}  // namespace

engine::RigidBody* MoveController::body() const { return GetComponent<engine::RigidBody>(); }

engine::Animator* MoveController::anim() const { return anim_.get(); }

engine::Animator* MoveController::firePointAnim() const { return firePointAnim_.get(); }

SkinController* MoveController::skin() const { return GetComponent<SkinController>(); }

GunType MoveController::GunInHand() const {
    // An unknown name counts as a gun the character cannot fire.
    return GunTypeFromName(GameData::GetInstance().UseGunName()).value_or(GunType::EnemyGrenadeDefault);
}

void MoveController::OnCreate() {
    if (engine::PhysicsWorld* physics = world().physics()) physics->SetGravity({0, -25, 0});
    firePointAnim_ = GetComponent<engine::Animator>();
    if (engine::GameObject* model = gameObject().Find(kModel)) anim_ = model->GetComponent<engine::Animator>();
    ray_ = gameObject().Find(kRay);
}

void MoveController::OnFirstFrame() {
    engine::GameObject* cam = world().FindWithTag("MainCamera");
    camera = cam;
    camDist = cameraDistance;
    setCameraAngle = {35, 0, 0};
    if (cam) {
        const glm::vec3 p = transform().position();
        cam->transform().SetPosition(glm::vec3(p.x, 5, p.z) - cam->transform().forward() * camDist);
    }
    SetGun(true, 0);
    InitPro();
    // A gun change in play swaps the model's controller: every gun's is parsed now.
    if (engine::Animator* model = anim(); model && GameManager::instance)
        model->Prepare(GameManager::instance->gunAnimtors);
}

void MoveController::Init(int) {
    if (engine::RigidBody* rigid = body()) {
        rigid->SetUseGravity(false);
        rigid->SetVelocity(glm::vec3(0));
    }
    transform().SetPosition(glm::vec3(0));
    transform().SetEulerAngles(glm::vec3(0));
    isCollidion = false;
    WallCollision = 0;
    // The ramp count goes with the speed it sets: a ramp of the torn-down mini level must not
    // keep the ramp speed on him in the next one.
    SlocpCollision = 0;
    move = false;
    beforeaim = nullptr;
    moveSpeed = 100;
    GameManager& manager = GameManager::GetInstance();
    if (manager.returnState == ReturnState::ReturnNextScene) {
        // Moving on by lift, the character stays hidden until the start lift of the next mini
        // level has carried its copy in; gun, magazine and hit points carry over.
        Show(gameObject().Find(kModel), false);
        Show(HpBg.get(), false);
    } else {
        GameData& data = GameData::GetInstance();
        const std::string slot0 = data.GetUseGunIndex(0);
        data.SetUseGunName(slot0);
        if (std::optional<GunType> type = GunTypeFromName(slot0))
            manager.ChangePlayerAnimatorController(static_cast<int>(*type));
        Show(HpBg.get(), true);
        Show(gameObject().Find(kModel), true);
        if (engine::Animator* a = anim()) {
            a->Play(soldier_names::kIdle);
            a->SetBool(soldier_names::kMove, false);
            a->SetBool(soldier_names::kRun, false);
            a->SetBool(soldier_names::kSurprised, false);
        }
        SetGun(true, 0);
        InitPro();
    }
    if (SkinController* s = skin()) {
        s->SetBody();
        s->SetHead();
    }
}

void MoveController::SetMouseDownMeg() {
    if (playerPro.isDeath) return;
    move = true;
    clickPos = world().input().PointerPosition(touchPointer);
}

void MoveController::SetMouseUpMeg() {
    move = false;
    // The knob goes back to its rest point (0, -570) on the canvas and the base hides.
    if (GameUIManager* screen = GameUIManager::instance) screen->ResetBan();
}

void MoveController::OnStep() {
    const float t = world().time().deltaTime;
    TurnSignsToCamera();
    GameManager& manager = GameManager::GetInstance();
    if (manager.gameState != GameState::Start && manager.gameState != GameState::Ready) return;
    if (manager.gameState == GameState::Start) {
        if (playerPro.BeforHp > playerPro.Hp) playerPro.BeforHp -= t * static_cast<float>(playerPro.DisHp);
        else playerPro.BeforHp = playerPro.Hp;
        SetHpBg();
        if (hit) {
            hitTime += t;
            if (hitTime >= 0.1f) {
                hitTime = 0;
                hit = false;
                if (SkinController* s = skin()) s->ChangeSkinMetarials(0);
            }
        }
        if (isShoot) {
            shootTime += t;
            if (shootTime > gun.ShootSpeed) {
                shootTime = 0;
                isShoot = false;
                if (engine::Animator* a = anim()) a->SetBool(soldier_names::kSurprised, false);
            }
        }
        if (!isShoot && !changeBullet) GetEnemy();
    }
    if (move) StepMove(t);
    else StepFire();
}

// The hit-point bar and the empty-magazine sign over his head face the camera.
void MoveController::TurnSignsToCamera() {
    engine::GameObject* cam = camera.get();
    if (!cam) return;
    const glm::vec3 camPos = cam->transform().position();
    if (engine::GameObject* bar = HpBg.get()) bar->transform().LookAt(camPos);
    if (engine::GameObject* sign = NoAmmun.get()) {
        sign->transform().LookAt(camPos);
        const glm::vec3 e = sign->transform().eulerAngles();
        sign->transform().SetEulerAngles({-e.x, e.y + 180, e.z});
    }
}

}  // namespace game
