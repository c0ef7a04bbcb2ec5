// How the enemy moves: toward its move target at its speed (easing into it), by the navigation
// agent for long moves when it may path-find, stopped by the front probe and falling where the
// ground probe finds nothing; turning toward what it faces; and a blast's push, after which the
// body is kept on the walkable floor.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParts.h"

namespace game {

using enemy_parts::Flat;

namespace {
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

const engine::NavMesh* MeshOf(const engine::World& world) {
    const engine::NavigationWorld* navigation = world.navigation();
    return navigation ? navigation->navMesh() : nullptr;
}
}  // namespace

// --- move orders ---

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

void Enemy::SetNavAgentEnabled(bool on) {
    if (!nav_agent || nav_agent->enabled() == on) return;
    nav_agent->SetEnabled(on);
    // The agent never touches physics: the body stays kinematic while the agent walks it, and
    // a corpse stays kinematic for good (a pause and its end switch the agent off and on).
    if (rigid) rigid->SetKinematic(on || IsDeath());
}

bool Enemy::NavInCharge() const {
    return use_pathfind && nav_agent && nav_agent->enabled() && using_navmesh;
}

glm::vec3 Enemy::GetNextTarget() const {
    if (NavInCharge() && nav_agent->hasPath()) return nav_agent->nextPosition();
    return move_target;
}

// --- probes ---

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

// --- turning, per frame ---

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

// --- moving, per physics step ---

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
    // The probes only matter when the body moves itself: cast them past the agent's hand-over.
    // A wall in front only stops a move, so a body standing still (firing, reloading, arrived)
    // does not look for one.
    if (move_vect != glm::vec3(0) && CheckFronted(transform().forward())) move_vect = glm::vec3(0);
    if (!CheckGrounded(glm::vec3(0, -1, 0))) move_vect += glm::vec3(0, -1, 0) * fall_speed;
    SetNavAgentEnabled(false);
    const glm::vec3 diff = move_vect - current_move;
    const float maxStep = move_speed * 10.0f * world().time().fixedDeltaTime;
    const float diffLen = glm::length(diff);
    current_move = diffLen <= maxStep ? move_vect : current_move + diff / diffLen * maxStep;
    if (rigid) rigid->SetVelocity(current_move);
}

// --- blasts ---

void Enemy::Shove(const glm::vec3& force) {
    if (IsDeath() || !rigid) return;
    rigid->AddForce(force);
    shoveGuard.Start(MeshOf(world()), transform().position());
}

// The physics does not stop a pushed body at a thin wall: one that went beyond the walkable
// floor is put back at its edge and stands (a lost enemy would keep the mini level open).
void Enemy::KeepOnWalkableFloor() {
    // Nearly always nothing is watched: then neither the mesh nor the body's place is read.
    if (!shoveGuard.watching()) return;
    glm::vec3 back;
    if (!shoveGuard.Check(MeshOf(world()), transform().position(), world().time().fixedDeltaTime, back)) return;
    transform().SetPosition(back);
    current_move = glm::vec3(0);
    if (rigid) rigid->SetVelocity(glm::vec3(0));
}

}  // namespace game
