#pragma once
// The component on every enemy of a mini level: its behaviour state, its patrol, its speeds
// and its gun. Level maps set these fields on each enemy they place; the behaviour itself
// (states, movement, turning, the registry of enemies) grows here with the enemy work.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GunTypes.h"
#include "game/player/PlayerProperties.h"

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
    float move_speed = 2.0f;      // walking speed, units per second
    float run_speed = 4.0f;       // chasing speed (three quarters of it are used)
    float rotate_speed = 120.0f;  // degrees per second
    float fall_speed = 5.0f;      // downward speed added when no ground is below
    bool use_pathfind = false;    // may hand long moves to the navigation agent
    EnemyShootType shootstate = EnemyShootType::Melee;
    EnemyState state = EnemyState::Patrol;
    EnemyPatrolType type = EnemyPatrolType::Rewind;  // "patrolType" in templates
    float wait_time = 1.0f;                          // pause at each patrol point, seconds
    std::vector<engine::ObjectRef> patrol_path;
    float alert_wait_time = 1.0f;   // turning toward an alert before walking to it
    float alert_walk_time = 10.0f;  // walking to an alert point
    float memory_duration = 4.0f;   // seconds a lost target's true position is still known
    GunType gunType = GunType::PistolDefault;
    bool paused = false;

    // PENDING: the enemy work adds disabling and enabling the navigation agent here.
    void Pause() { paused = true; }
    void UnPause() { paused = false; }
    bool IsPaused() const { return paused; }
    engine::ObjectRef aimTag;    // shown over the enemy while the character aims at it
    PlayerProperties playerPro;  // hit points

    // PENDING: hit points and death arrive with the enemy work; until then no enemy dies.
    bool IsDeath() const { return playerPro.isDeath; }
    // A hit of `atk` points from the character's projectiles.
    void Hit(int atk);

    // PENDING: creation (the registry, the path list built from patrol_path, the start point),
    // the per-frame states and the per-step movement arrive with the enemy work.
};

}  // namespace game
