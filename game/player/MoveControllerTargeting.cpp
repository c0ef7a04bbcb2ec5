// The nearest living enemy in range and in sight, and the aim tags over the enemies.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/level/LevelNames.h"
#include "game/level/MapManager.h"
#include "game/player/MoveController.h"
#include "game/player/MoveControllerParts.h"
#include "game/player/Selecitem.h"

namespace game {

using namespace move_parts;

namespace {
// A missing link (no object, no Enemy, no tag object) ends in null, so callers test one pointer.
Selecitem* TagOf(engine::GameObject* enemy) {
    Enemy* e = enemy ? enemy->GetComponent<Enemy>() : nullptr;
    engine::GameObject* tag = e ? e->aimTag.get() : nullptr;
    return tag ? tag->GetComponent<Selecitem>() : nullptr;
}

void ShowTag(engine::GameObject* enemy, bool shown) {
    Enemy* e = enemy ? enemy->GetComponent<Enemy>() : nullptr;
    if (e) Show(e->aimTag.get(), shown);
}
}  // namespace

bool MoveController::ClearShot(const glm::vec3& enemyPosition, float range, engine::RaycastHit& hit) const {
    return ClearShotFrom(transform().position(), enemyPosition, range, hit);
}

bool MoveController::ClearShotFrom(const glm::vec3& feet, const glm::vec3& enemyPosition, float range,
                                   engine::RaycastHit& hit) const {
    // Cleared first, so a return without a physics world leaves no earlier hit in the caller's
    // record. After a blocked shot it holds whatever stood in the way.
    hit = {};
    engine::PhysicsWorld* physics = world().physics();
    if (!physics) return false;
    const glm::vec3 eye = feet + glm::vec3(0, 0.7f, 0);
    // Both ends are raised by the same 0.7, so the ray runs parallel to the line between the two
    // positions, clear of the floor they stand on.
    const glm::vec3 dir = Normalized(enemyPosition + glm::vec3(0, 0.7f, 0) - eye);
    if (!physics->Raycast(eye, dir, range, hit, kSightMask, &gameObject())) return false;
    engine::GameObject* seen = hit.object.get();
    return seen && seen->GetComponentInParent<Enemy>();  // any enemy counts as a clear line
}

// One pass keeps two results: the closest enemy that can be shot (aim, with r) and the closest
// living one whatever the sight (nearest, with n). Each accepted target shrinks r. With Scope 10
// and visible enemies at 8, 5 and 6, r goes 10, 8, 5 and the one at 6 is skipped without a ray.
void MoveController::GetEnemy() {
    aim = nullptr;
    float r = static_cast<float>(gun.Scope);
    float n = 100;
    size_t nearest = 0;
    const std::vector<engine::ObjectRef>& enemies = GameManager::GetInstance().EnemyList;
    const glm::vec3 self = transform().position();
    const bool throughWalls = GameData::GetInstance().UseGunName() == "GrenadeDefault";
    for (size_t i = 0; i < enemies.size(); ++i) {
        engine::GameObject* o = enemies[i].get();
        Enemy* e = o ? o->GetComponent<Enemy>() : nullptr;
        if (!e || e->IsDeath()) continue;
        const glm::vec3 pos = o->transform().position();
        const float d = glm::distance(self, pos);
        if (n > d) {
            nearest = i;
            n = d;
        }
        if (!(r > d)) continue;
        // The cheap distance test comes first, so a ray is cast just for an enemy that would
        // replace the current target. With "GrenadeDefault" in hand no ray is cast and objhit
        // keeps its old value.
        if (!throughWalls && !ClearShot(pos, r, objhit)) continue;
        r = d;
        aim = o;
    }
    if (n == 100) {
        ShowTag(beforeaim.get(), false);
        return;
    }
    // Nobody can be shot, yet a living enemy is nearer than 100: it gets the tag in its
    // cannot-shoot look, while aim stays null. The index is valid here, because n drops below 100
    // only together with setting nearest.
    if (!aim) {
        engine::GameObject* near = enemies[nearest].get();
        if (!(beforeaim == near)) {
            ShowTag(beforeaim.get(), false);
            beforeaim = near;
            ShowTag(near, true);
        }
        if (Selecitem* tag = TagOf(beforeaim.get())) tag->SetNoCanShoot();
        return;
    }
    GameData& data = GameData::GetInstance();
    if (data.NewGame() == 0 && data.MiniLevelNum() == 0 && MapManager::instance) {
        if (engine::GameObject* level = MapManager::instance->levelModel.get()) {
            Show(level->Find(level_names::kMoveHint), false);
            Show(level->Find(level_names::kShootHint), true);
        }
    }
    // beforeaim is the enemy last given the tag, in either look, so the old tag is hidden before
    // the new one shows.
    if (!(beforeaim == aim)) {
        ShowTag(beforeaim.get(), false);
        beforeaim = aim;
        ShowTag(aim.get(), true);
    }
    if (Selecitem* tag = TagOf(beforeaim.get())) tag->SetCanShoot();
}

}  // namespace game
