#pragma once
// The component on every enemy of a mini level: its behaviour state, its patrol, its movement
// and turning, its gun and shots, its hit points and death, and the registry of all enemies.
// It never decides on its own when to change state: its EnemyVision watches the character and
// calls Alert, Follow and ChangeState; a hit it survives starts a chase. Templates set the
// public fields; what runs (timers, targets, the path, the gun's magazine) changes only through
// its operations and is read through its accessors. The parts live in Enemy*.cpp, one file each.
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ChildRef.h"
#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/core/DataTables.h"
#include "game/core/GunTypes.h"
#include "game/core/HitPointBar.h"
#include "game/enemies/EnemyNames.h"
#include "game/enemies/ShoveGuard.h"
#include "game/player/PlayerProperties.h"

namespace engine {
class Animator;
class RigidBody;
class NavMeshAgent;
class Transform;
class GameObject;
}  // namespace engine

namespace game {

// Stored and compared as integers: the values are part of the content.
enum class EnemyState : int {
    None = 0,       // no behaviour; the body is not turned
    Patrol = 2,     // follows the patrol path (the default)
    Alert = 5,      // turns toward, then walks to, a suspicious point
    Chase = 10,     // follows (and, if armed, shoots) a seen target
    Confused = 15,  // lost the target: looks around
    Wait = 20,      // stands still until the detection resumes it
};

enum class EnemyPatrolType : int {
    Rewind = 0,      // forward to the last point, back to the first, and so on
    Loop = 2,        // the points in a cycle
    FacingOnly = 5,  // stays at its start and turns to face the points in turn
};

enum class EnemyShootType : int {
    Melee = 0,   // strikes when touching the target
    Remote = 1,  // fires its gun
    Boss = 2,    // fires its gun; more hit points and a second phase
};

class Enemy : public engine::Component {
public:
    // --- what templates set (a level map's enemy overrides some of them) ---
    // Those a frame or a step reads come first, with what runs below; the rest, read at set-up
    // or in a patrol or an alert, are at the end of the class.
    engine::ObjectRef HpBg;                // the hit-point bar ("xuetiao2" and "HpBg" sprites)
    engine::ObjectRef follow_target;       // the chased target as it runs; set through Follow / SetFollowTarget
    EnemyState state = EnemyState::Patrol;  // changed at run time through ChangeState and the rest
    EnemyShootType shootstate = EnemyShootType::Melee;
    float move_speed = 2.0f;               // walking speed; also the acceleration factor
    float run_speed = 4.0f;                // chasing speed; three quarters of it once made
    float rotate_speed = 120.0f;           // degrees per second
    float fall_speed = 5.0f;               // downward speed added when no ground is below
    uint32_t obstacle_mask = 0xffffffffu;  // layers of the front and ground probes
    float memory_duration = 4.0f;          // seconds a lost target's true position is still known
    float tiredTime = 10;                  // boss rest left after the volleys
    bool use_pathfind = false;             // may hand long moves to the navigation agent

    // --- behaviour operations ---
    void Alert(const glm::vec3& pos);
    void Follow(engine::GameObject* target);
    void ChangeState(EnemyState newState);
    void SetFollowTarget(engine::GameObject* atarget);
    void SetAlertTarget(const glm::vec3& pos) { alert_target = pos; }
    void MoveTo(const glm::vec3& pos, float speed);
    void FaceToward(const glm::vec3& pos, float speed_mult);
    void StopMove();
    void Pause();
    void UnPause();
    bool HasReachedTarget() const;
    bool CheckFronted(const glm::vec3& dir) const;
    bool CheckGrounded(const glm::vec3& dir) const;
    glm::vec3 GetNextTarget() const;
    bool NavInCharge() const;
    // Called once when the enemy dies (the vision and its listener subscribe).
    void ListenForDeath(std::function<void()> listener) { onDeath.push_back(std::move(listener)); }
    // The off-screen arrow the game screen keeps for this enemy (none hides nothing), showing
    // the arrow pictures from `firstPicture` on (UIManager::arrowImg: 0 the usual pair, 2 the
    // colour-safe one).
    void AssignArrow(engine::GameObject* indicator, int firstPicture = 0) {
        arrow = indicator;
        arrowPictures_ = firstPicture;
    }

    // A blast's push along the floor: the living body takes the force, and is kept on the
    // walkable floor while the push plays out; a corpse is not moved.
    void Shove(const glm::vec3& force);

    // --- behaviour as it runs ---
    EnemyState GetState() const { return state; }
    float GetStateTimer() const { return state_timer; }
    bool IsPaused() const { return paused; }
    bool IsRunning() const { return state == EnemyState::Chase; }
    glm::vec3 GetStartPosition() const { return start_pos; }
    glm::vec3 GetAlertTarget() const { return alert_target; }
    glm::vec3 GetLastSeenPosition() const { return last_seen_pos; }
    // The patrol's points (the start first, but for a facing-only patrol), the one it heads
    // for or faces, and whether it pauses there.
    const std::vector<glm::vec3>& GetPatrolPoints() const { return path_list; }
    int GetPatrolIndex() const { return current_path; }
    bool IsWaiting() const { return waiting; }

    // --- movement as it runs ---
    glm::vec3 GetMoveTarget() const { return move_target; }
    float GetSpeed() const { return current_speed; }
    bool HasMoveOrder() const { return using_navmesh; }  // a move was asked for and not stopped
    glm::vec3 GetMove() const { return move_vect; }
    glm::vec3 GetFacing() const { return face_vect; }
    float GetRotationVelocity() const { return rotate_val; }
    engine::RigidBody* GetRigidBody() const;
    engine::NavMeshAgent* GetNavAgent() const;
    engine::Animator* GetBodyAnimator() const;  // on the child "Model"

    // --- the registry of the enemies alive in the world ---
    static Enemy* GetNearest(const glm::vec3& pos, float range);
    static std::vector<Enemy*> GetAllInRange(const glm::vec3& pos, float range);
    static const engine::LiveList<Enemy>& GetAll() { return enemy_list; }

    // --- gun operations ---
    engine::Sequence GunShoot(glm::vec3 targ);
    void CutKill();
    void LoadGunMeg();
    void SetGunMeg(std::string_view gunName);
    // Leaves `rounds` in the magazine; the reload after the last of them fills it again.
    void LoadMagazine(int rounds) { bulletNum = rounds; }
    // The damage of every projectile this enemy fires (not the boss's volley grenades).
    int EnemyDamage() const;
    // The melee strike lands (an event of the strike clip): the character, if still within
    // reach, takes the enemy damage.
    void StrikeHit();

    // --- the gun as it runs ---
    const Shoot& GetGun() const { return enemyGun; }  // the gun's row; blank until the gun is loaded
    bool IsShooting() const { return isShoot; }        // the firing hold (shot or strike)
    float GetShootTime() const { return shootTime; }
    int GetRoundsLeft() const { return bulletNum; }
    bool IsReloading() const { return changeBullet; }
    int GetFirePointIndex() const { return firePointIndex; }
    bool IsAiming() const { return sniperRifleDefaultShoot; }  // the sniper's second of aim
    engine::GameObject* GetAimLine() const { return rayLine.get(); }
    bool IsThrowingVolleys() const { return fight; }   // the boss's second phase, until it tires
    bool IsResting() const { return tired; }           // the boss's rest after the volleys
    bool HasEnteredSecondPhase() const { return Face; }

    // --- damage operations ---
    void Hit(int atk);
    bool IsDeath() const { return playerPro.isDeath; }
    void InitPro(float maxHp);
    void SetHpBg();
    void ChangeSkinMetarials(int num);
    void ChangeAnimatorController(int index);
    // Parses the gun controllers ChangeAnimatorController may swap in (a boss's rage, a gun
    // change) when the enemy is made, so the swap in play parses and allocates nothing.
    void PrepareAnimatorControllers();
    void Kill();
    // B + 50 m + A, tripled for a boss (level record, mini level, body record).
    float ComputeMaxHp() const;
    const PlayerProperties& GetHitPoints() const { return playerPro; }
    bool IsFlashing() const { return hit; }
    engine::GameObject* GetArrow() const { return arrow.get(); }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnStep() override;
    void OnDestroyed() override;

private:
    // What a frame and a step read of a chasing enemy comes first and together (a crowd of
    // hundreds reads each enemy from memory every frame); what set-up, a patrol, an alert, a
    // boss or a sniper reads follows.
    // --- behaviour and damage ---
    PlayerProperties playerPro;  // hit points
    bool paused = false;
    bool hit = false;  // flash running
    bool using_navmesh = false;
    // --- gun ---
    bool isShoot = false;                  // firing hold (shot or strike)
    bool sniperRifleDefaultShoot = false;  // the sniper is aiming
    bool changeBullet = false;             // reloading
    bool fight = false;                    // boss second phase: grenade volleys
    bool tired = false;                    // boss rest after the volleys
    float hitTime = 0;
    float shootTime = 0, changeBulletTime = 0;
    int bulletNum = 0;
    float state_timer = 0;
    float wait_timer = 0;
    float memory_timer = 0;
    float current_speed = 1;
    float current_rot_mult = 1;
    float rotate_val = 0;
    int arrowPictures_ = 0;  // its patrol picture's entry in UIManager::arrowImg
    Shoot enemyGun;          // the gun's row; blank until the gun is loaded
    engine::ComponentRef<engine::RigidBody> rigid;
    engine::ComponentRef<engine::NavMeshAgent> nav_agent;
    engine::ComponentRef<engine::Animator> anim;  // the body's animation, on the child "Model"
    engine::ObjectRef mainCamera;  // what the bar (and a boss's face) turn to, found before the first frame
    engine::ObjectRef arrow;       // the off-screen indicator arrow, set by the game screen
    engine::ObjectRef last_target;
    glm::vec3 move_target{0}, current_move{0}, move_vect{0};
    glm::vec3 current_rot_target{0}, face_vect{0, 0, 1};
    glm::vec3 last_seen_pos{0};
    ShoveGuard shoveGuard;          // watches the body after a blast's push
    engine::ChildRef arrowImage_;   // the arrow's "Image", touched every frame, found once
    HitPointBar hpBar_;             // what a frame reads of it first, its parts' handles last

    // --- set-up, patrol, alert ---
    std::vector<std::function<void()>> onDeath;  // raised by Kill
    glm::vec3 start_pos{0}, alert_target{0};
    bool waiting = false;
    bool path_rewind = false;
    int current_path = 0;
    std::vector<glm::vec3> path_list;
    static engine::LiveList<Enemy> enemy_list;
    // --- the gun's other parts ---
    engine::ComponentRef<engine::Animator> firePointAnim;  // own animator (recoil)
    int firePointIndex = 0;
    engine::ObjectRef rayLine;                       // the aiming line, made on the first sniper shot
    engine::ComponentRef<engine::Animator> gunAnim;  // the mini-gun model's animation
    bool Face = false;      // the boss's second phase has been entered (once)
    engine::ChildRef face_;  // the boss's "Face", found once
    engine::GameObject* FaceObject() { return face_.Get(&gameObject(), enemy_names::kFace); }

    // Behaviour by state (EnemyBehaviour.cpp).
    void UpdatePatrol();
    void UpdateAlert();
    void UpdateFollow();
    void UpdateConfused();
    void GoToNextPath();
    void RewindPath();
    glm::vec3 GetRandomLookTarget();
    void RunToward(const glm::vec3& point);

    // Movement and turning (EnemyMovement.cpp).
    void Turn(float dt);
    void SetNavAgentEnabled(bool on);
    void KeepOnWalkableFloor();

    void SetArrowSprite(int entry);
    void ShowArrowImage(bool show);
    void SetSurprised(bool on);
    void SetBodyTrigger(std::string_view name);
    void ShowGunModelOfType();

    // Shots (EnemyShooting.cpp).
    engine::Transform* CurrentFirePoint() const;
    void AdvanceFirePoint();
    void FireFlash(GunFireFxType fx);
    void ArmBullet(engine::GameObject& bullet, std::string_view name, const glm::vec3& velocity);
    void ArmGrenade(engine::GameObject& grenade, int atk, const glm::vec3& velocity);
    void LightShot();
    void PelletShot();
    void GrenadeShot(const glm::vec3& targ);
    void MiniGunShot();
    void BossVolley(const glm::vec3& targ);
    void StartAiming();
    void MakeAimLine();  // the sniper's aiming line, a child of the enemy
    void AimFrame(float dt);
    void SniperShot();
    void LeaveAim();
    void AfterShot();
    void HideFace();

public:
    // --- what templates set that only set-up, a patrol, an alert or a shot reads ---
    engine::ObjectRef aimTag;                        // shown over the enemy while the character aims at it
    engine::ObjectRef body, head;                    // models with the hit-flash material
    EnemyPatrolType type = EnemyPatrolType::Rewind;  // "patrolType" in templates
    float wait_time = 1.0f;                          // pause at each patrol point, seconds
    std::vector<engine::ObjectRef> patrol_path;
    float alert_wait_time = 1.0f;   // turning toward an alert before walking to it
    float alert_walk_time = 10.0f;  // walking to an alert point
    engine::ObjectRef gunParent;    // its first active child is the gun model
    std::vector<engine::ObjectRef> firePoints;
    GunType gunType = GunType::PistolDefault;  // the model's gun once the gun is loaded
    int fightTime = 3;                         // boss volleys left in the second phase
};

}  // namespace game
