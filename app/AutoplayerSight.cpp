#include "app/AutoplayerSight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/player/MoveController.h"

namespace app {

namespace {
constexpr float kAimHeight = 0.7f;     // the soldier aims this high over the enemy's feet
constexpr float kFloorSpacing = 1.0f;  // floor points this far apart are enough to choose from
constexpr size_t kFloorPointsMadeRoomFor = 8192;  // the largest map has under 4,000
// A spot is taken well inside the gun's range, so that the enemy may step back a little.
constexpr float kRangeShare = 0.8f;
constexpr float kNearestSpot = 1.0f;  // never on top of the enemy
// As for the soldier, a hit on any enemy is a clear line.
bool HitsAnEnemy(const engine::RaycastHit& hit) {
    const engine::GameObject* seen = hit.object.get();
    return seen && seen->GetComponentInParent<game::Enemy>();
}

const game::MoveController* Soldier() {
    const game::GameManager* gm = game::GameManager::instance;
    const engine::GameObject* player = gm ? gm->Player.get() : nullptr;
    return player ? player->GetComponent<game::MoveController>() : nullptr;
}
}  // namespace

AutoplayerSight::AutoplayerSight(engine::World& world) : world_(world) {
    corners_.reserve(64);
    // Room for the floor of the largest map, so a mini level's first look at it takes nothing.
    floor_.reserve(kFloorPointsMadeRoomFor);
    byDistance_.reserve(kFloorPointsMadeRoomFor);
}

float AutoplayerSight::GunRange() const {
    const game::MoveController* soldier = Soldier();
    return soldier ? static_cast<float>(soldier->gun.Scope) : 0.0f;
}

bool AutoplayerSight::SeesFrom(const glm::vec3& feet, const glm::vec3& enemyAt, float range) const {
    const game::MoveController* soldier = Soldier();
    engine::RaycastHit hit;
    return soldier && soldier->ClearShotFrom(feet, enemyAt, range, hit);
}

const engine::GameObject* AutoplayerSight::TargetFrom(const glm::vec3& feet) const {
    const game::GameManager* gm = game::GameManager::instance;
    if (!gm || !world_.hasStore()) return nullptr;
    const bool throughWalls = game::GameData::GetInstance().UseGunName() == "GrenadeDefault";
    float range = GunRange();
    const engine::GameObject* target = nullptr;
    // The soldier's own choice: each accepted enemy shortens the range to its distance.
    for (const engine::ObjectRef& ref : gm->EnemyList) {
        const engine::GameObject* o = ref.get();
        const auto* enemy = o ? o->GetComponent<game::Enemy>() : nullptr;
        if (!enemy || enemy->IsDeath()) continue;
        const glm::vec3 at = o->transform().position();
        const float d = glm::distance(feet, at);
        if (!(range > d)) continue;
        if (!throughWalls && !SeesFrom(feet, at, range)) continue;
        range = d;
        target = o;
    }
    return target;
}

bool AutoplayerSight::MuzzlesClear(const glm::vec3& feet, const glm::vec3& enemyAt) const {
    const game::MoveController* soldier = Soldier();
    const engine::PhysicsWorld* physics = world_.physics();
    if (!soldier || !physics || soldier->firePoints.empty()) return true;
    const engine::GameObject* first = soldier->firePoints.front().get();
    const engine::GameObject* holder = first ? first->parent() : nullptr;
    if (!holder) return true;
    // Where the gun holder and the muzzles would be with the soldier at `feet` facing the enemy:
    // their places around the soldier now, turned to that facing.
    const engine::Transform& body = soldier->transform();
    const glm::quat toLocal = glm::inverse(body.rotation());
    glm::vec3 facing = enemyAt - feet;
    facing.y = 0;
    const glm::quat turned = glm::angleAxis(std::atan2(facing.x, facing.z), glm::vec3(0, 1, 0));
    const auto placed = [&](const glm::vec3& world) { return feet + turned * (toLocal * (world - body.position())); };
    const glm::vec3 holderAt = placed(holder->transform().position());
    // The holder looks at the target's chest; each shot leaves its muzzle that way.
    const glm::vec3 aim = enemyAt + glm::vec3(0, kAimHeight, 0) - holderAt;
    const engine::GameObject* self = &soldier->gameObject();
    for (const engine::ObjectRef& ref : soldier->firePoints) {
        const engine::GameObject* point = ref.get();
        if (!point) continue;
        const glm::vec3 muzzle = placed(point->transform().position());
        engine::RaycastHit hit;
        if (physics->Linecast(muzzle, muzzle + aim, hit, game::MoveController::kSightMask, self) && !HitsAnEnemy(hit))
            return false;
    }
    return true;
}

void AutoplayerSight::RefreshFloor() {
    const engine::NavigationWorld* navigation = world_.navigation();
    const engine::NavMesh* mesh = navigation ? navigation->navMesh() : nullptr;
    if (!mesh) {
        floor_.clear();
        floorOf_ = 0;
        return;
    }
    if (mesh->id() == floorOf_) return;
    // Once per mini level: the floor does not change while it is played.
    mesh->GridPoints(kFloorSpacing, floor_);
    byDistance_.reserve(floor_.size());
    floorOf_ = mesh->id();
}

bool AutoplayerSight::FiringSpot(const glm::vec3& from, const engine::GameObject& enemy, const glm::vec3& avoid,
                                 float avoidRadius, glm::vec3& spot) {
    RefreshFloor();
    const engine::NavigationWorld* navigation = world_.navigation();
    const engine::NavMesh* mesh = navigation ? navigation->navMesh() : nullptr;
    const float range = GunRange();
    if (!mesh || !(range > 0)) return false;
    const glm::vec3 enemyAt = enemy.transform().position();
    byDistance_.clear();
    for (uint32_t i = 0; i < floor_.size(); ++i) {
        const float d = glm::distance(floor_[i], enemyAt);
        if (d < range * kRangeShare && d > kNearestSpot && glm::distance(floor_[i], avoid) > avoidRadius)
            byDistance_.push_back(i);
    }
    std::sort(byDistance_.begin(), byDistance_.end(), [&](uint32_t a, uint32_t b) {
        return glm::distance(from, floor_[a]) < glm::distance(from, floor_[b]);
    });
    // Nearest first: once the straight distance passes the best walk found, nothing beats it.
    float best = std::numeric_limits<float>::max();
    for (uint32_t i : byDistance_) {
        const glm::vec3& p = floor_[i];
        if (glm::distance(from, p) >= best) break;
        if (!SeesFrom(p, enemyAt, range) || !MuzzlesClear(p, enemyAt)) continue;
        if (!mesh->FindPath(from, p, corners_)) continue;
        float walk = 0;
        for (size_t c = 1; c < corners_.size(); ++c) walk += glm::distance(corners_[c - 1], corners_[c]);
        if (walk < best) {
            best = walk;
            spot = p;
        }
    }
    return best < std::numeric_limits<float>::max();
}

}  // namespace app
