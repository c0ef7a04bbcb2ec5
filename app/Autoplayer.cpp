#include "app/Autoplayer.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/level/MapManager.h"
#include "game/player/MoveController.h"

namespace app {

namespace {
// Where the thumb goes down, in drawable pixels of the default portrait window (origin bottom
// left), and how far it drags: only the direction of the drag matters to the soldier.
constexpr glm::vec2 kThumb{270.0f, 240.0f};
constexpr float kDrag = 60.0f;
constexpr float kHardHit = 0.15f;       // of the maximum hit points within a second
constexpr float kDodgeSeconds = 0.6f;
constexpr float kStuckSeconds = 2.0f;
constexpr float kCoinSearchSeconds = 4.0f;

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    const float l = glm::length(v);
    return l > 1e-4f ? v / l : glm::vec3(0);
}
}  // namespace

// The buttons a player taps between fights, in order of preference when several are shown.
// A person collects a win's reward (no video), takes the revival when it is offered and
// otherwise goes back to the start screen.
const std::vector<std::string> kScreenButtons = {
    "Canvas/StartUI/StartBtn",
    "Canvas/SuccessUI/CollectBtn",
    "Canvas/FailUI/ReviveBtn",
    "Canvas/FailUI/ReturnBtn",
};

Autoplayer::Autoplayer(engine::World& world) : world_(world), screens_(world, kScreenButtons) {
    corners_.reserve(64);
}

void Autoplayer::Press(const glm::vec3& direction) {
    engine::Input& input = world_.input();
    if (!pressed_) {
        // The finger goes down first; the drag follows on the next frame, as a thumb's would.
        input.pointerHeld = true;
        input.pointerPosition = kThumb;
        pressed_ = true;
        return;
    }
    input.pointerPosition = kThumb + glm::vec2(direction.x, direction.z) * kDrag;
}

void Autoplayer::Release() {
    world_.input().pointerHeld = false;
    pressed_ = false;
}

float Autoplayer::GunRange() const {
    const game::GameManager* gm = game::GameManager::instance;
    if (!gm || !world_.hasStore()) return 8.0f;
    auto row = gm->allGunData.find(game::GameData::GetInstance().UseGunName());
    return row == gm->allGunData.end() ? 8.0f : static_cast<float>(row->second.Scope);
}

// The game's own line of sight, so that the finger lifts exactly when the soldier will fire.
bool Autoplayer::Visible(const engine::GameObject& enemy, float range) const {
    const game::GameManager* gm = game::GameManager::instance;
    const engine::GameObject* player = gm ? gm->Player.get() : nullptr;
    const auto* move = player ? player->GetComponent<game::MoveController>() : nullptr;
    engine::RaycastHit hit;
    return move && move->ClearShot(enemy.transform().position(), range, hit);
}

const engine::GameObject* Autoplayer::NearestLivingEnemy(const glm::vec3& from, bool& visibleInRange) const {
    visibleInRange = false;
    const game::GameManager* gm = game::GameManager::instance;
    if (!gm) return nullptr;
    const float range = GunRange();
    const engine::GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const engine::ObjectRef& ref : gm->EnemyList) {
        const engine::GameObject* e = ref.get();
        if (!e || !e->activeInHierarchy()) continue;
        const auto* enemy = e->GetComponent<game::Enemy>();
        if (!enemy || enemy->IsDeath()) continue;
        const float d = glm::distance(from, e->transform().position());
        if (d < range && Visible(*e, range)) visibleInRange = true;
        if (d < best) {
            best = d;
            nearest = e;
        }
    }
    return nearest;
}

const engine::GameObject* Autoplayer::NearestCoin(const glm::vec3& from, float within) const {
    const game::MapManager* map = game::MapManager::instance;
    const engine::GameObject* parent = map ? map->propParent.get() : nullptr;
    if (!parent) return nullptr;
    const engine::GameObject* nearest = nullptr;
    float best = within;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        const engine::GameObject* c = parent->child(i);
        if (!c->activeSelf() || c->name() != "money") continue;
        const float d = glm::distance(from, c->transform().position());
        if (d < best) {
            best = d;
            nearest = c;
        }
    }
    return nearest;
}

bool Autoplayer::WalkToward(const glm::vec3& from, const glm::vec3& to, glm::vec3& direction) {
    const engine::NavigationWorld* navigation = world_.navigation();
    const engine::NavMesh* mesh = navigation ? navigation->navMesh() : nullptr;
    if (mesh && mesh->FindPath(from, to, corners_)) {
        for (const glm::vec3& corner : corners_) {
            glm::vec3 d = corner - from;
            d.y = 0;
            if (glm::length(d) > 0.35f) {
                direction = Flat(d);
                return true;
            }
        }
    }
    direction = Flat(to - from);  // off the mesh, or already there: straight on
    return glm::length(direction) > 0;
}

Autoplayer::Intent Autoplayer::Decide(glm::vec3& direction) {
    const game::GameManager* gm = game::GameManager::instance;
    const engine::GameObject* player = gm ? gm->Player.get() : nullptr;
    if (!player || (gm->gameState != game::GameState::Start && gm->gameState != game::GameState::Ready))
        return Intent::Release;
    const float dt = world_.time().unscaledDeltaTime;
    const glm::vec3 at = player->transform().position();

    // Hit hard within the last second: step aside for a moment.
    if (const auto* move = player->GetComponent<game::MoveController>()) {
        const float hp = move->playerPro.Hp;
        hpWindowTime_ += dt;
        if (hpWindowStart_ < 0 || hpWindowTime_ > 1.0f) {
            hpWindowStart_ = hp;
            hpWindowTime_ = 0;
        }
        if (move->playerPro.MaxHp > 0 && hpWindowStart_ - hp > kHardHit * move->playerPro.MaxHp && detourLeft_ <= 0) {
            const glm::vec3 forward = player->transform().forward();
            detour_ = Flat(glm::vec3(forward.z, 0, -forward.x) * (world_.random().Range(0, 2) == 0 ? 1.0f : -1.0f));
            detourLeft_ = kDodgeSeconds;
            hpWindowStart_ = hp;
        }
    }
    if (detourLeft_ > 0) {
        detourLeft_ -= dt;
        direction = detour_;
        return Intent::Walk;
    }

    bool fire = false;
    const engine::GameObject* enemy = NearestLivingEnemy(at, fire);
    // Lift the finger: the soldier turns and fires. Play itself begins with a first move, so a
    // soldier just arrived (ready, not yet playing) takes a step first.
    if (fire && gm->gameState == game::GameState::Start) return Intent::Release;

    glm::vec3 goal;
    if (enemy) {
        goal = enemy->transform().position();
        liftSearch_ = 0;
    } else {
        // The mini level is clear: gather the coins lying about, then ride the lift.
        const game::MapManager* map = game::MapManager::instance;
        const engine::GameObject* lift = map ? map->end.get() : nullptr;
        const auto* door = lift ? lift->GetComponent<engine::BoxCollider>() : nullptr;
        if (!lift || (door && door->enabled())) return Intent::Release;  // the level is won, or the lift still shut
        liftSearch_ += dt;
        const engine::GameObject* coin = liftSearch_ < kCoinSearchSeconds ? NearestCoin(at, 15.0f) : nullptr;
        const engine::GameObject* point = lift->FindInDescendants("Point_Player");
        goal = coin ? coin->transform().position() : (point ? point->transform().position() : lift->transform().position());
    }
    if (!WalkToward(at, goal, direction)) return Intent::Release;

    // Not getting anywhere: try another way for a moment.
    stuckTime_ += dt;
    if (glm::distance(at, progressMark_) > 0.5f) {
        progressMark_ = at;
        stuckTime_ = 0;
    } else if (stuckTime_ > kStuckSeconds) {
        const float a = world_.random().Range(0.0f, 6.2831853f);
        detour_ = {std::cos(a), 0, std::sin(a)};
        detourLeft_ = 0.5f;
        stuckTime_ = 0;
    }
    return Intent::Walk;
}

void Autoplayer::BeforeFrame() {
    if (screens_.BeforeFrame()) {
        pressed_ = false;  // a screen took the finger: the next drag starts with a fresh press
        return;
    }
    glm::vec3 direction(0);
    if (Decide(direction) == Intent::Walk)
        Press(direction);
    else
        Release();
}

}  // namespace app
