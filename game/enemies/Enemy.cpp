// The enemy's creation and registration, its state changes, the per-frame round of timers and
// state behaviour, and the body animation and off-screen arrow it drives.
#include "game/enemies/Enemy.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/RigidBody.h"
#include "game/ui/UIManager.h"

namespace game {

namespace names = enemy_names;

namespace {
// "type" names the component's own type in a template, so the patrol kind goes by
// "patrolType" there.
const bool registered = engine::RegisterComponent<Enemy>("Enemy")
                            .Field("aimTag", &Enemy::aimTag)
                            .Field("HpBg", &Enemy::HpBg)
                            .Field("move_speed", &Enemy::move_speed)
                            .Field("run_speed", &Enemy::run_speed)
                            .Field("rotate_speed", &Enemy::rotate_speed)
                            .Field("fall_speed", &Enemy::fall_speed)
                            .Field("obstacle_mask", &Enemy::obstacle_mask)
                            .Field("use_pathfind", &Enemy::use_pathfind)
                            .Field("body", &Enemy::body)
                            .Field("head", &Enemy::head)
                            .Field("shootstate", &Enemy::shootstate)
                            .Field("state", &Enemy::state)
                            .Field("patrolType", &Enemy::type)
                            .Field("wait_time", &Enemy::wait_time)
                            .Field("patrol_path", &Enemy::patrol_path)
                            .Field("alert_wait_time", &Enemy::alert_wait_time)
                            .Field("alert_walk_time", &Enemy::alert_walk_time)
                            .Field("follow_target", &Enemy::follow_target)
                            .Field("memory_duration", &Enemy::memory_duration)
                            .Field("gunParent", &Enemy::gunParent)
                            .Field("firePoints", &Enemy::firePoints)
                            .Field("gunType", &Enemy::gunType)
                            .Field("fightTime", &Enemy::fightTime)
                            .Field("tiredTime", &Enemy::tiredTime)
                            .Method("Pause", &Enemy::Pause)
                            .Method("UnPause", &Enemy::UnPause)
                            .Method("StopMove", &Enemy::StopMove)
                            .Method("CutKill", &Enemy::CutKill)
                            .Method("StrikeHit", &Enemy::StrikeHit)
                            .Method("Kill", &Enemy::Kill)
                            // The body on "Model"; the recoil animator on the enemy itself.
                            .NeedsChild(names::kModel)
                            .NeedsOnChild(names::kModel,
                                          engine::Needs()
                                              .Bools({names::kSurprisedBool})
                                              .Triggers({names::kShootTrigger, names::kReloadTrigger,
                                                         names::kDeath1Trigger, names::kDeath2Trigger}))
                            .NeedsAnimator({}, {names::kRecoilTrigger}, {}, {});
}  // namespace

// --- creation ---

void Enemy::OnCreate() {
    // The default of 4 becomes 3. The scaling happens once, here, so a speed written after
    // creation is used as it stands.
    run_speed *= 0.75f;
    enemy_list.Add(this);
    rigid = GetComponent<engine::RigidBody>();
    nav_agent = GetComponent<engine::NavMeshAgent>();
    firePointAnim = GetComponent<engine::Animator>();
    const glm::vec3 pos = transform().position();
    move_vect = glm::vec3(0);
    start_pos = move_target = last_seen_pos = pos;
    current_rot_target = pos + transform().forward();
    alert_target = follow_target ? follow_target->transform().position() : pos;
    current_speed = move_speed;
    rotate_val = 0;
    path_list.clear();
    // A walking patrol gets its start as point 0, while a facing-only one lists just the points to
    // look at.
    if (type != EnemyPatrolType::FacingOnly) path_list.push_back(pos);
    for (const engine::ObjectRef& p : patrol_path)
        if (p) path_list.push_back(p->transform().position());
    // Point 0 of a walking patrol is where the enemy already stands, so it heads for point 1. With
    // a single point the index stays 0.
    current_path = path_list.size() > 1 ? 1 : 0;
    if (engine::GameObject* model = gameObject().Find(names::kModel)) anim = model->GetComponent<engine::Animator>();
    // The controllers are prepared before the gun model is chosen, because that choice may already
    // swap one in. Both come after the body's animator has been looked up.
    PrepareAnimatorControllers();
    ShowGunModelOfType();
    // The agent walks only when a long move hands it over.
    if (nav_agent) nav_agent->SetEnabled(false);
}

void Enemy::OnFirstFrame() {
    mainCamera = world().FindWithTag("MainCamera");
    InitPro(ComputeMaxHp());
}

void Enemy::OnDestroyed() {
    // Pairs with the Add in OnCreate. The registry is static and outlives each enemy, so one that
    // is gone must be taken out.
    enemy_list.Remove(this);
}

engine::RigidBody* Enemy::GetRigidBody() const { return rigid.get(); }
engine::NavMeshAgent* Enemy::GetNavAgent() const { return nav_agent.get(); }
engine::Animator* Enemy::GetBodyAnimator() const { return anim.get(); }

// --- state changes ---

void Enemy::Alert(const glm::vec3& pos) {
    // A chase outranks a suspicion: the call changes nothing then, not even the alert point or the
    // timers.
    if (state == EnemyState::Chase) return;
    state_timer = 0;
    wait_timer = 0;
    waiting = false;
    alert_target = pos;
    state = EnemyState::Alert;
    StopMove();
}

// Unlike Alert, this has no guard against a running chase: calling it again restarts the state
// timer and refreshes the last seen position.
void Enemy::Follow(engine::GameObject* target) {
    state_timer = 0;
    wait_timer = 0;
    state = EnemyState::Chase;
    waiting = false;
    SetFollowTarget(target);
    using_navmesh = true;
}

// Resets the timers and the patrol pause but leaves the target and any move order alone; a caller
// that wants the enemy to stand must also call StopMove.
void Enemy::ChangeState(EnemyState newState) {
    state = newState;
    state_timer = 0;
    wait_timer = 0;
    waiting = false;
}

// A null target clears the link but keeps last_seen_pos and the memory timer, so the place where
// the target was last known is not lost.
void Enemy::SetFollowTarget(engine::GameObject* atarget) {
    follow_target = atarget;
    if (atarget) {
        last_seen_pos = atarget->transform().position();
        memory_timer = 0;
    }
}

// OnFrame returns at once while paused, so reload, flash and state timers hold their values and go
// on from there. The navigation agent is switched off separately because the navigation module
// moves it, not OnFrame.
void Enemy::Pause() {
    paused = true;
    if (nav_agent) SetNavAgentEnabled(false);
}

void Enemy::UnPause() {
    paused = false;
    if (nav_agent) SetNavAgentEnabled(true);
}

// --- per frame ---

void Enemy::OnFrame() {
    if (paused) return;
    const float dt = world().time().deltaTime;
    PlayerProperties& p = playerPro;
    // The trailing share drains at DisHp points a second and stops at the real value. With Hp 60,
    // BeforHp 100, DisHp 40 and a frame of 0.1 s it goes to 96, and meets 60 after a second. When
    // Hp is the higher one, the trail jumps to it.
    if (p.BeforHp > p.Hp) p.BeforHp = std::max(p.Hp, p.BeforHp - dt * static_cast<float>(p.DisHp));
    else p.BeforHp = p.Hp;
    SetHpBg();
    // Like the bar above, the flash is handled before the death check, so a killing hit's flash
    // still ends on the corpse.
    if (hit) {
        hitTime += dt;
        if (hitTime >= 0.1f) {
            hitTime = 0;
            hit = false;
            ChangeSkinMetarials(0);
        }
    }
    if (IsDeath()) return;
    // The move order is cancelled on every frame of the hold, since the state behaviour below
    // keeps running meanwhile. While the sniper aims, shootTime does not advance, so the hold
    // cannot run out before the aim is over.
    if (isShoot) {
        StopMove();
        if (!sniperRifleDefaultShoot) {
            shootTime += dt;
            if (shootTime > static_cast<float>(enemyGun.ShootSpeed)) {
                shootTime = 0;
                isShoot = false;
                SetSurprised(false);
            }
        }
    }
    if (changeBullet) {
        StopMove();
        changeBulletTime += dt;
        // In the boss's volley phase the reload takes a fixed 5 seconds in place of the gun row's
        // Cooling.
        const float reload = fight ? 5.0f : static_cast<float>(enemyGun.Cooling);
        if (changeBulletTime > reload) {
            bulletNum = enemyGun.BulletNum;
            changeBulletTime = 0;
            changeBullet = false;
            SetSurprised(false);
        }
    }
    // This timer counts down, unlike the two above, and is set to 10 again when the rest ends.
    if (tired) {
        StopMove();
        tiredTime -= dt;
        if (tiredTime <= 0) {
            tiredTime = 10;
            tired = false;
            HideFace();
        }
    }
    // The timers advance before the behaviour reads them, so the first update after a state change
    // sees one frame's time, not 0.
    state_timer += dt;
    wait_timer += dt;
    switch (state) {
        case EnemyState::Alert:
            UpdateAlert();
            SetArrowSprite(1);
            break;
        case EnemyState::Patrol:
            UpdatePatrol();
            SetArrowSprite(0);
            break;
        case EnemyState::Chase:
            UpdateFollow();
            SetArrowSprite(1);
            break;
        case EnemyState::Confused:
            UpdateConfused();
            SetArrowSprite(1);
            break;
        // None and Wait land here: their timers run on, but no behaviour is called and the arrow
        // keeps its last picture.
        default: break;
    }
    // The state is read again because the update above may have changed it. This line only hides
    // the arrow's image; a chase does not show it here.
    if (state != EnemyState::Chase) ShowArrowImage(false);
    // Turning comes last, after the state's update has had its chance to choose a new facing.
    Turn(dt);
}

// --- animation and indicator helpers ---

void Enemy::SetSurprised(bool on) {
    if (anim) anim->SetBool(names::kSurprisedBool, on);
}

void Enemy::SetBodyTrigger(std::string_view name) {
    // A shot sequence finishing after the death, or a touch on a dead melee enemy, would stand
    // the corpse up for a strike or a reload: the body takes only its death trigger then.
    if (IsDeath() && !name.starts_with(names::kDeathPrefix)) return;
    if (anim) anim->SetTrigger(name);
}

void Enemy::SetArrowSprite(int index) {
    // The index is relative to the enemy's own pair of pictures: with a first picture of 2, index
    // 0 gives entry 2 and index 1 gives entry 3.
    if (arrow) UIManager::GetInstance().SetArrowSprite(*arrow, arrowPictures_ + index);
}

void Enemy::ShowArrowImage(bool show) {
    if (!arrow) return;
    if (engine::GameObject* image = arrowImage_.Get(arrow.get(), names::kArrowImage)) image->SetActive(show);
}

void Enemy::ShowGunModelOfType() {
    // A level map may hand a kind another gun: the holder keeps a model of every gun the kind
    // may carry, and the one named after gunType is the one shown.
    if (!gunParent) return;
    engine::GameObject& holder = *gunParent;
    const std::string_view wanted = GunTypeName(gunType);
    // Leaving before the loop matters: with no model of that name, the loop would switch every
    // child off and empty the enemy's hands.
    if (!holder.Find(wanted)) return;
    bool switched = false;
    for (size_t i = 0; i < holder.childCount(); ++i) {
        engine::GameObject* model = holder.child(i);
        const bool shown = model->name() == wanted;
        // Must be read before SetActive below changes it. It turns true only if the wanted model
        // was hidden, so an enemy that already shows its gun keeps the animator controller it has.
        switched = switched || (shown && !model->activeSelf());
        model->SetActive(shown);
    }
    // The body holds the gun it was given the way the character holds it.
    if (switched) ChangeAnimatorController(static_cast<int>(gunType));
}

}  // namespace game
