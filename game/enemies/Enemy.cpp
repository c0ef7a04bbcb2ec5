#include "game/enemies/Enemy.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/ui/UIManager.h"

namespace game {

engine::LiveList<Enemy> Enemy::enemy_list;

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
                            .Method("Kill", &Enemy::Kill);

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    return v;
}

// Turns `from` toward `to` by at most `maxDegrees`.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float dot = std::min(1.0f, std::abs(glm::dot(from, to)));
    const float angle = glm::degrees(2.0f * std::acos(dot));
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    const float dot = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(dot));
}
}  // namespace

// --- creation and registry ---

void Enemy::OnCreate() {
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
    if (type != EnemyPatrolType::FacingOnly) path_list.push_back(pos);
    for (const engine::ObjectRef& p : patrol_path)
        if (p) path_list.push_back(p->transform().position());
    current_path = path_list.size() > 1 ? 1 : 0;
    if (engine::GameObject* model = gameObject().Find("Model")) anim = model->GetComponent<engine::Animator>();
    ShowGunModelOfType();
    // The agent walks only when a long move hands it over.
    if (nav_agent) nav_agent->SetEnabled(false);
}

void Enemy::OnFirstFrame() {
    mainCamera = world().FindWithTag("MainCamera");
    InitPro(ComputeMaxHp());
}

void Enemy::OnDestroyed() {
    enemy_list.Remove(this);
}

Enemy* Enemy::GetNearest(const glm::vec3& pos, float range) {
    Enemy* best = nullptr;
    float bestDist = range;
    for (Enemy* e : enemy_list) {
        const float d = glm::distance(e->transform().position(), pos);
        if (d < bestDist) {
            bestDist = d;
            best = e;
        }
    }
    return best;
}

std::vector<Enemy*> Enemy::GetAllInRange(const glm::vec3& pos, float range) {
    std::vector<Enemy*> out;
    for (Enemy* e : enemy_list)
        if (glm::distance(e->transform().position(), pos) < range) out.push_back(e);
    return out;
}

// --- operations ---

void Enemy::Alert(const glm::vec3& pos) {
    if (state == EnemyState::Chase) return;
    state_timer = 0;
    wait_timer = 0;
    waiting = false;
    alert_target = pos;
    state = EnemyState::Alert;
    StopMove();
}

void Enemy::Follow(engine::GameObject* target) {
    state_timer = 0;
    wait_timer = 0;
    state = EnemyState::Chase;
    waiting = false;
    SetFollowTarget(target);
    using_navmesh = true;
}

void Enemy::ChangeState(EnemyState newState) {
    state = newState;
    state_timer = 0;
    wait_timer = 0;
    waiting = false;
}

void Enemy::SetFollowTarget(engine::GameObject* atarget) {
    follow_target = atarget;
    if (atarget) {
        last_seen_pos = atarget->transform().position();
        memory_timer = 0;
    }
}

void Enemy::MoveTo(const glm::vec3& pos, float speed) {
    move_target = pos;
    current_speed = speed;
    using_navmesh = true;
}

void Enemy::FaceToward(const glm::vec3& pos, float speed_mult) {
    current_rot_target = pos;
    current_rot_mult = speed_mult;
}

void Enemy::StopMove() {
    using_navmesh = false;
    move_target = rigid ? rigid->position() : transform().position();
    current_move = glm::vec3(0);
    if (rigid) rigid->SetVelocity(glm::vec3(0));
    if (nav_agent && nav_agent->enabled()) nav_agent->ResetPath();
}

void Enemy::Pause() {
    paused = true;
    if (nav_agent) SetNavAgentEnabled(false);
}

void Enemy::UnPause() {
    paused = false;
    if (nav_agent) SetNavAgentEnabled(true);
}

void Enemy::SetNavAgentEnabled(bool on) {
    if (!nav_agent || nav_agent->enabled() == on) return;
    nav_agent->SetEnabled(on);
    // The agent never touches physics: the body stays kinematic while the agent walks it, and
    // a corpse stays kinematic for good (a pause and its end switch the agent off and on).
    if (rigid) rigid->SetKinematic(on || IsDeath());
}

bool Enemy::HasReachedTarget() const {
    glm::vec3 ref = follow_target ? follow_target->transform().position() : last_seen_pos;
    if (state == EnemyState::Alert) ref = alert_target;
    return glm::distance(ref, transform().position()) < 0.5f;
}

bool Enemy::CheckFronted(const glm::vec3& dir) const {
    const engine::PhysicsWorld* physics = world().physics();
    const float len = glm::length(dir);
    if (!physics || len <= 0) return false;
    engine::RaycastHit hitInfo;
    if (!physics->Raycast(transform().position() + glm::vec3(0, 1, 0), dir / len, len, hitInfo, obstacle_mask,
                          &gameObject()))
        return false;
    if (follow_target && hitInfo.object && hitInfo.object->IsChildOf(*follow_target)) return false;
    return true;
}

bool Enemy::CheckGrounded(const glm::vec3& dir) const {
    const engine::PhysicsWorld* physics = world().physics();
    const float len = glm::length(dir);
    if (!physics || len <= 0) return false;
    engine::RaycastHit hitInfo;
    return physics->Raycast(transform().position() + glm::vec3(0, 0.1f, 0), dir / len, len, hitInfo, obstacle_mask,
                            &gameObject());
}

bool Enemy::NavInCharge() const {
    return use_pathfind && nav_agent && nav_agent->enabled() && using_navmesh;
}

glm::vec3 Enemy::GetNextTarget() const {
    if (NavInCharge() && nav_agent->hasPath()) return nav_agent->nextPosition();
    return move_target;
}

// --- per frame ---

void Enemy::OnFrame() {
    if (paused) return;
    const float dt = world().time().deltaTime;
    PlayerProperties& p = playerPro;
    if (p.BeforHp > p.Hp) p.BeforHp = std::max(p.Hp, p.BeforHp - dt * static_cast<float>(p.DisHp));
    else p.BeforHp = p.Hp;
    SetHpBg();
    if (hit) {
        hitTime += dt;
        if (hitTime >= 0.1f) {
            hitTime = 0;
            hit = false;
            ChangeSkinMetarials(0);
        }
    }
    if (IsDeath()) return;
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
        const float reload = fight ? 5.0f : static_cast<float>(enemyGun.Cooling);
        if (changeBulletTime > reload) {
            bulletNum = enemyGun.BulletNum;
            changeBulletTime = 0;
            changeBullet = false;
            SetSurprised(false);
        }
    }
    if (tired) {
        StopMove();
        tiredTime -= dt;
        if (tiredTime <= 0) {
            tiredTime = 10;
            tired = false;
            HideFace();
        }
    }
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
        default: break;
    }
    if (state != EnemyState::Chase) ShowArrowImage(false);
    Turn(dt);
}

void Enemy::Turn(float dt) {
    rotate_val = 0;
    if (NavInCharge() && nav_agent->hasPath()) return;
    if (state == EnemyState::None || state == EnemyState::Wait) return;
    const glm::vec3 d = Flat(current_rot_target - transform().position());
    if (glm::length(d) <= 0.1f) return;
    const glm::quat before = transform().rotation();
    const glm::quat goal = glm::quatLookAtLH(glm::normalize(d), glm::vec3(0, 1, 0));
    transform().SetRotation(RotateTowards(before, goal, rotate_speed * current_rot_mult * dt));
    rotate_val = AngleBetween(before, goal);
    face_vect = glm::normalize(d);
}

void Enemy::UpdatePatrol() {
    if (path_list.empty()) return;
    const glm::vec3 pos = transform().position();
    const float dist = glm::distance(start_pos, pos);
    if (type == EnemyPatrolType::FacingOnly && !waiting) {
        if (dist > 0.5f) {
            move_target = current_rot_target = start_pos;
            current_speed = move_speed;
            using_navmesh = true;
            current_rot_mult = 1;
        } else {
            const glm::vec3 point = path_list[current_path];
            current_rot_target = point;
            current_rot_mult = 1;
            const glm::vec3 h = Flat(point - pos);
            if (glm::length(h) > 1e-5f && glm::dot(transform().forward(), glm::normalize(h)) > 0.99f) {
                waiting = true;
                wait_timer = 0;
            }
        }
    } else if (type != EnemyPatrolType::FacingOnly && !waiting) {
        const glm::vec3 point = path_list[current_path];
        current_speed = move_speed;
        move_target = point;
        using_navmesh = true;
        current_rot_target = GetNextTarget();
        current_rot_mult = 1;
        const glm::vec3 h = Flat(point - pos);
        if (glm::length(h) < 0.1f) {
            waiting = true;
            wait_timer = 0;
        }
        if (glm::length(h) > 1e-5f && CheckFronted(glm::normalize(h)) && wait_timer > 2) {
            RewindPath();
            wait_timer = 0;
        }
    }
    if (waiting && wait_timer > wait_time) {
        GoToNextPath();
        waiting = false;
        wait_timer = 0;
    }
}

void Enemy::GoToNextPath() {
    const int n = static_cast<int>(path_list.size());
    if (n == 0) return;
    if (type == EnemyPatrolType::Loop) {
        current_path = (current_path + 1) % n;
    } else {
        if (current_path < 1 || current_path >= n - 1) path_rewind = !path_rewind;
        current_path += path_rewind ? -1 : 1;
    }
    current_path = std::clamp(current_path, 0, n - 1);
}

void Enemy::RewindPath() {
    if (type == EnemyPatrolType::FacingOnly) return;
    const int n = static_cast<int>(path_list.size());
    const int step = path_rewind ? 1 : -1;
    path_rewind = !path_rewind;
    current_path = std::clamp(current_path + step, 0, std::max(0, n - 1));
}

void Enemy::UpdateAlert() {
    const float t = state_timer;
    if (t < alert_wait_time) {
        current_rot_target = alert_target;
        current_rot_mult = 1;
    } else if (t < alert_wait_time + alert_walk_time) {
        move_target = alert_target;
        current_speed = move_speed;
        using_navmesh = true;
    }
}

void Enemy::RunToward(const glm::vec3& point) {
    move_target = point;
    current_speed = run_speed;
    using_navmesh = true;
    SetSurprised(false);
}

void Enemy::UpdateFollow() {
    glm::vec3 point = follow_target ? follow_target->transform().position() : last_seen_pos;
    if (!follow_target && last_target && memory_duration > 0.1f) {
        memory_timer += world().time().deltaTime;
        if (memory_timer < memory_duration) {
            point = last_target->transform().position();
            last_seen_pos = point;
        }
    }
    if (follow_target) {
        ShowArrowImage(true);
        const bool armed = shootstate == EnemyShootType::Remote || shootstate == EnemyShootType::Boss;
        if (armed && glm::distance(point, transform().position()) < static_cast<float>(enemyGun.Scope) * 0.6f) {
            if (isShoot || changeBullet || tired) SetSurprised(true);
            else StartSequence(GunShoot(point));
        } else {
            RunToward(point);
        }
    } else {
        ShowArrowImage(false);
        if (!isShoot && !changeBullet) RunToward(point);
    }
    current_rot_target = GetNextTarget();
    current_rot_mult = 2;
    if (follow_target) {
        last_target = follow_target;
        last_seen_pos = follow_target->transform().position();
        memory_timer = 0;
    }
}

void Enemy::UpdateConfused() {
    if (wait_timer <= alert_wait_time) return;
    wait_timer = 0;
    waiting = false;
    const glm::vec3 p = GetRandomLookTarget();
    alert_target = move_target = p;
    current_speed = 1;
    using_navmesh = true;
}

glm::vec3 Enemy::GetRandomLookTarget() {
    // [0, 360): the real range includes its upper bound, so fold 360 back onto 0.
    float theta = world().random().Range(0.0f, 360.0f);
    if (theta >= 360.0f) theta = 0;
    const float r = glm::radians(theta);
    return transform().position() + glm::vec3(std::cos(r), 0, std::sin(r));
}

// --- per physics step ---

void Enemy::OnStep() {
    if (IsDeath()) return;
    KeepOnWalkableFloor();
    if (paused) return;
    if (engine::GameObject* cam = mainCamera.get()) {
        const glm::vec3 eye = cam->transform().position();
        if (HpBg) HpBg->transform().LookAt(eye);
        if (shootstate == EnemyShootType::Boss)
            if (engine::GameObject* face = FaceObject()) face->transform().LookAt(eye);
    }
    const bool fronted = CheckFronted(transform().forward());
    const bool grounded = CheckGrounded(glm::vec3(0, -1, 0));
    const glm::vec3 delta = move_target - transform().position();
    const float dist = glm::length(delta);
    move_vect = dist > 1e-6f ? delta / dist * current_speed * std::min(dist, 1.0f) : glm::vec3(0);
    if (use_pathfind && nav_agent && using_navmesh && dist > 1) {
        SetNavAgentEnabled(true);
        nav_agent->SetSpeed(current_speed);
        if (glm::distance2(nav_agent->destination(), move_target) > 1e-4f || !nav_agent->hasPath())
            nav_agent->SetDestination(move_target);
        if (rigid) rigid->SetVelocity(glm::vec3(0));
        return;
    }
    if (fronted) move_vect = glm::vec3(0);
    if (!grounded) move_vect += glm::vec3(0, -1, 0) * fall_speed;
    SetNavAgentEnabled(false);
    const glm::vec3 diff = move_vect - current_move;
    const float maxStep = move_speed * 10.0f * world().time().fixedDeltaTime;
    const float diffLen = glm::length(diff);
    current_move = diffLen <= maxStep ? move_vect : current_move + diff / diffLen * maxStep;
    if (rigid) rigid->SetVelocity(current_move);
}

// --- blasts ---

namespace {
const engine::NavMesh* MeshOf(const engine::World& world) {
    const engine::NavigationWorld* navigation = world.navigation();
    return navigation ? navigation->navMesh() : nullptr;
}
}  // namespace

void Enemy::Shove(const glm::vec3& force) {
    if (IsDeath() || !rigid) return;
    rigid->AddForce(force);
    shoveGuard.Start(MeshOf(world()), transform().position());
}

// The physics does not stop a pushed body at a thin wall: one that went beyond the walkable
// floor is put back at its edge and stands (a lost enemy would keep the mini level open).
void Enemy::KeepOnWalkableFloor() {
    glm::vec3 back;
    if (!shoveGuard.Check(MeshOf(world()), transform().position(), world().time().fixedDeltaTime, back)) return;
    transform().SetPosition(back);
    current_move = glm::vec3(0);
    if (rigid) rigid->SetVelocity(glm::vec3(0));
}

// --- animation and indicator helpers ---

void Enemy::SetSurprised(bool on) {
    if (anim) anim->SetBool("Surprised", on);
}

void Enemy::SetBodyTrigger(std::string_view name) {
    // A shot sequence finishing after the death, or a touch on a dead melee enemy, would stand
    // the corpse up for a strike or a reload: the body takes only its death trigger then.
    if (IsDeath() && !name.starts_with("Death")) return;
    if (anim) anim->SetTrigger(name);
}

void Enemy::SetArrowSprite(int index) {
    if (arrow) UIManager::GetInstance().SetArrowSprite(*arrow, index);
}

void Enemy::ShowArrowImage(bool show) {
    if (!arrow) return;
    if (engine::GameObject* image = arrowImage_.Get(arrow.get(), "Image")) image->SetActive(show);
}

void Enemy::ShowGunModelOfType() {
    // A level map may hand a kind another gun: the holder keeps a model of every gun the kind
    // may carry, and the one named after gunType is the one shown.
    if (!gunParent) return;
    engine::GameObject& holder = *gunParent;
    const std::string_view wanted = GunTypeName(gunType);
    if (!holder.Find(wanted)) return;
    bool switched = false;
    for (size_t i = 0; i < holder.childCount(); ++i) {
        engine::GameObject* model = holder.child(i);
        const bool shown = model->name() == wanted;
        switched = switched || (shown && !model->activeSelf());
        model->SetActive(shown);
    }
    // The body holds the gun it was given the way the character holds it.
    if (switched) ChangeAnimatorController(static_cast<int>(gunType));
}

}  // namespace game
