#pragma once
// The character controller: moves the soldier under the joystick (the camera follows him by
// its own CameraFollow), picks its target and fires when the joystick is let go, and keeps its
// hit points, death and revival. One physics step (OnStep) calls all of it in a fixed order. The parts live in
// MoveController*.cpp, one file each.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/HitPointBar.h"
#include "game/core/DataTables.h"
#include "game/core/GunTypes.h"
#include "game/player/PlayerProperties.h"

namespace engine {
class RigidBody;
class Animator;
class Transform;
}  // namespace engine

namespace game {

class SkinController;

class MoveController : public engine::Component {
public:
    // The children he finds by name: his model (with its animator) and the wall probes' start.
    static constexpr const char* kModel = "Model";
    static constexpr const char* kRay = "Ray";

    engine::ObjectRef gunScope;     // the aim ring at the feet, scaled to the gun's range
    engine::ObjectRef changeGunFx;  // the gun-change effect (names in SoldierNames.h)
    engine::ObjectRef HpBg;         // the hit-point bar over the head
    engine::ObjectRef NoAmmun;      // the empty-magazine sign over the head
    engine::ObjectRef reviveFx;     // the revival shield (names in SoldierNames.h)
    float reviveTime = 4;           // shield seconds left
    bool revive = false;            // the shield is up
    PlayerProperties playerPro;     // hit points
    float cameraDistance = 20;      // wanted camera distance at scale 1
    engine::ObjectRef camera;       // the main camera, taken before the first frame
    float camDist = 0;
    glm::vec2 clickPos{0};          // where the joystick press began, screen pixels
    int touchPointer = 0;           // the pointer (finger) that holds the joystick (TouchMove sets it)
    glm::vec3 setCameraAngle{35, 0, 0};
    bool move = false;              // the joystick is held
    float moveSpeed = 100;          // 130 on a slope
    bool isCollidion = false;       // touching a wall
    int WallCollision = 0;          // walls touched
    int SlocpCollision = 0;         // slopes touched
    engine::RaycastHit hitInfo;     // the last wall probe
    float rayDistance = 1.5f;
    glm::vec3 collisionPoint{0};    // last wall contact, relative to the character
    Shoot gun;                      // the gun in hand
    int gunAtk = 0;
    int headAtk = 0;                // the head skin's damage bonus
    engine::ObjectRef beforeaim;    // the enemy whose aim tag is shown
    engine::ObjectRef aim;          // the target, or none
    engine::RaycastHit objhit;      // the last line-of-sight test
    bool isShoot = false;           // a shot's interval is running
    std::vector<engine::ObjectRef> firePoints;  // muzzles; the first one's parent aims
    float shootTime = 0;
    int bulletNum = 0;              // bullets left in the magazine
    bool changeBullet = false;      // a reload is running
    int firePointIndex = 0;
    bool hit = false;               // the hit flash is on
    float hitTime = 0;

    static constexpr uint32_t kSightMask = 85504;  // Enemy, Wall, Cover, Slope, Ground

    engine::RigidBody* body() const;
    engine::Animator* anim() const;           // the body animator on "Model"
    engine::Animator* firePointAnim() const;  // the recoil animator on the character

    // Reset for a new or rebuilt mini level (the argument is not used; the branch follows
    // GameManager.returnState).
    void Init(int state);
    void SetMouseDownMeg();
    void SetMouseUpMeg();
    // The wall probes along the world axes from the child "Ray".
    bool PayForward();
    bool PayBack();
    bool PayLeft();
    bool PayRight();

    // The gun in hand (GameData.UseGunName) into use: a full magazine when StartSet, else Bnum
    // bullets and the gun-change effect.
    void SetGun(bool StartSet, int Bnum);
    void GetEnemy();
    // The targeting's line of sight: a ray from the eye (0.7 up) toward the enemy's chest, at
    // most `range` long, whose first hit on the sight layers is part of an enemy. The autoplayer
    // asks the same, from here or from a floor point it thinks of walking to, so the two never
    // disagree on a grazing corner.
    bool ClearShot(const glm::vec3& enemyPosition, float range, engine::RaycastHit& hit) const;
    bool ClearShotFrom(const glm::vec3& feet, const glm::vec3& enemyPosition, float range,
                       engine::RaycastHit& hit) const;
    void GunShoot(const glm::vec3& targ);
    void ShowNoAmmun();
    void ChangeBulletOver(int bullet);
    void PlayerChangeBullet();

    void InitPro();
    void SetHpBg();
    // A hit of `atk` points from an enemy bullet, grenade or blow; HitFrom names that enemy.
    void Hit(int atk) { HitFrom(atk, nullptr); }
    void HitFrom(int atk, engine::GameObject* from);
    // The enemy whose hit brought the hit points to zero at the last death (none if unknown).
    engine::ObjectRef killedBy;
    // Revival after a rewarded video.
    void ReSelf();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnStep() override;
    void OnFrame() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void OnContactEnd(const engine::Contact& contact) override;

private:
    engine::Sequence DeathTime();
    void TurnSignsToCamera();
    void StepMove(float t);
    void StepFire();
    void StartReload();
    bool Probe(const glm::vec3& axis);
    GunType GunInHand() const;
    SkinController* skin() const;
    void FireBullet(GunType type, engine::Transform& point, const glm::vec3& euler, float speedMin, float speedMax,
                    const char* name);

    engine::ComponentRef<engine::Animator> anim_;
    engine::ComponentRef<engine::Animator> firePointAnim_;
    HitPointBar hpBar_;
    engine::ObjectRef ray_;  // the child "Ray", the wall probes' start, found when made
};

}  // namespace game
