// What the enemy does in each state: the patrol of its three kinds, turning to and walking to
// an alert, the chase with its memory of a lost target's position, and looking around when
// confused. Each sets where it moves and what it faces; EnemyMovement.cpp carries that out.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParts.h"

namespace game {

using enemy_parts::Flat;

// Alert takes precedence over a live follow target. The distance is three-dimensional, so a height
// difference counts toward the 0.5 limit.
bool Enemy::HasReachedTarget() const {
    glm::vec3 ref = follow_target ? follow_target->transform().position() : last_seen_pos;
    if (state == EnemyState::Alert) ref = alert_target;
    return glm::distance(ref, transform().position()) < 0.5f;
}

// Alternates between heading for a path point and waiting there until wait_timer passes wait_time.
// Both changes of phase zero the timer, because the walking branch reads it too, for its obstacle
// check.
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
            // 0.99 accepts a heading within about 8 degrees of the point; the length test keeps
            // normalize from dividing by zero.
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
        // GetNextTarget falls back to move_target when the agent has no path, so move_target must
        // be set first.
        current_rot_target = GetNextTarget();
        current_rot_mult = 1;
        const glm::vec3 h = Flat(point - pos);
        if (glm::length(h) < 0.1f) {
            waiting = true;
            wait_timer = 0;
        }
        // The unit vector makes CheckFronted probe one unit ahead, and zeroing the timer spaces
        // out repeated reversals.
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
        // With three points, index 0 and path_rewind true, successive calls give 1, 2, 1, 0,
        // flipping the flag at either end.
        if (current_path < 1 || current_path >= n - 1) path_rewind = !path_rewind;
        current_path += path_rewind ? -1 : 1;
    }
    current_path = std::clamp(current_path, 0, n - 1);
}

void Enemy::RewindPath() {
    if (type == EnemyPatrolType::FacingOnly) return;
    const int n = static_cast<int>(path_list.size());
    // The step uses the old direction before the flag flips: going up toward index 2 returns to 1.
    const int step = path_rewind ? 1 : -1;
    path_rewind = !path_rewind;
    current_path = std::clamp(current_path + step, 0, std::max(0, n - 1));
}

// Past the sum of both times nothing is written, so the last orders stand.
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
    // A lost target is still tracked at its real position until memory_duration runs out;
    // last_seen_pos then stays at the last point copied, and the enemy runs there.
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
        // With a Scope of 10 a shot starts only closer than 6 units; farther off the enemy runs
        // in.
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
        // Zeroing memory_timer on each frame with a target gives the next loss its full memory
        // time.
        last_target = follow_target;
        last_seen_pos = follow_target->transform().position();
        memory_timer = 0;
    }
}

// wait_timer paces this: a new point is chosen only once it exceeds alert_wait_time, then it
// restarts.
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
    // An angle of 90 degrees gives the point one unit along +z, at the enemy's own height.
    return transform().position() + glm::vec3(std::cos(r), 0, std::sin(r));
}

}  // namespace game
