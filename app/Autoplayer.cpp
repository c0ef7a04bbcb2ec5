#include "app/Autoplayer.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/level/LiftNames.h"
#include "game/level/MapManager.h"
#include "game/player/MoveController.h"
#include "game/ui/GameUIManager.h"

namespace app {

namespace {
// Where the thumb goes down, in drawable pixels of the default portrait window (origin bottom
// left), and how far it drags: only the direction of the drag matters to the soldier.
constexpr glm::vec2 kThumb{270.0f, 240.0f};
constexpr float kDrag = 60.0f;
constexpr float kHardHit = 0.15f;       // of the maximum hit points within a second
constexpr float kDodgeSeconds = 0.6f;
constexpr float kStuckSeconds = 2.0f;   // this long within half a metre: try another way
constexpr float kCoinSearchSeconds = 4.0f;
// Firing this long without any enemy losing hit points: the shots do not land from here (a
// crate's corner in the way of the muzzle, a grenade bouncing off a wall). A reload and the
// slowest gun's shot fit well inside it.
constexpr float kFutileSeconds = 5.0f;
constexpr float kFutileRadius = 2.0f;   // the next place is at least this far from such a one
constexpr float kMoveOnSeconds = 6.0f;  // the longest walk to that next place
constexpr float kArrived = 0.5f;
// How often the place to shoot from is chosen again: the enemy moved, or time passed.
constexpr float kSpotEnemyMoved = 1.5f;
constexpr float kSpotKeepSeconds = 3.0f;
constexpr float kNoSpotRetrySeconds = 1.0f;
constexpr float kSpotMinSeconds = 0.25f;

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    const float l = glm::length(v);
    return l > 1e-4f ? v / l : glm::vec3(0);
}

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

const glm::vec3 kNowhere{std::numeric_limits<float>::max()};
}  // namespace

// The buttons a player taps between fights, in order of preference when several are shown.
// A person collects a win's reward (no video), takes the revival when it is offered and
// otherwise goes back to the start screen; the new-gun offer's gun is taken. The skin offer and
// the skins screen are the SkinShopper's, the weapons screen the GunShopper's; on the start
// screen they go first, in that order.
namespace {
// Told to decline revivals, it taps the fail screen's return instead.
std::vector<std::string> ScreenButtonsFor(const Autoplayer::Settings& settings) {
    std::vector<std::string> buttons = {
        "Canvas/StartUI/StartBtn",
        "Canvas/SuccessUI/CollectBtn",
        "Canvas/GetNewGunUI/Panel/GetBtn",
        "Canvas/GetNewGunUI/NoThankBtn",
    };
    if (settings.takesRevivals) buttons.push_back("Canvas/FailUI/ReviveBtn");
    buttons.push_back("Canvas/FailUI/ReturnBtn");
    return buttons;
}
}  // namespace

Autoplayer::Autoplayer(engine::World& world, Settings settings)
    : world_(world),
      finger_(world),
      adverts_(world, finger_),
      skins_(world, finger_),
      guns_(world, finger_),
      screens_(world, finger_, ScreenButtonsFor(settings)),
      sight_(world),
      futileAt_(kNowhere) {
    corners_.reserve(64);
}

void Autoplayer::Press(const glm::vec3& direction) {
    engine::Input& input = world_.input();
    if (!pressed_) {
        // The finger goes down first; the drag follows on the next frame, as a thumb's would.
        // A fixed joystick (the player's option) takes only a press on its base.
        const game::GameUIManager* screen = game::GameUIManager::instance;
        thumb_ = screen && screen->joystickFixed() ? screen->JoystickRestScreenPoint() : kThumb;
        input.pointerHeld = true;
        input.pointerPosition = thumb_;
        pressed_ = true;
        return;
    }
    input.pointerPosition = thumb_ + glm::vec2(direction.x, direction.z) * kDrag;
}

void Autoplayer::Release() {
    world_.input().pointerHeld = false;
    pressed_ = false;
}

void Autoplayer::WatchHits() {
    // The enemies' hit-point bars: any of them going down means shots are landing.
    const game::GameManager* gm = game::GameManager::instance;
    float hp = 0;
    if (gm)
        for (const engine::ObjectRef& ref : gm->EnemyList)
            if (const engine::GameObject* e = ref.get())
                if (const auto* enemy = e->GetComponent<game::Enemy>()) hp += std::max(0.0f, enemy->GetHitPoints().Hp);
    if (hp < enemyHp_) {
        firingFor_ = 0;
        futileAt_ = kNowhere;
    }
    enemyHp_ = hp;
}

bool Autoplayer::Dodge(const engine::GameObject& player, float dt) {
    // Hit hard within the last second: step aside for a moment.
    if (const auto* move = player.GetComponent<game::MoveController>()) {
        const float hp = move->playerPro.Hp;
        hpWindowTime_ += dt;
        if (hpWindowStart_ < 0 || hpWindowTime_ > 1.0f) {
            hpWindowStart_ = hp;
            hpWindowTime_ = 0;
        }
        if (move->playerPro.MaxHp > 0 && hpWindowStart_ - hp > kHardHit * move->playerPro.MaxHp && detourLeft_ <= 0) {
            const glm::vec3 forward = player.transform().forward();
            detour_ = Flat(glm::vec3(forward.z, 0, -forward.x) * (world_.random().Range(0, 2) == 0 ? 1.0f : -1.0f));
            detourLeft_ = kDodgeSeconds;
            hpWindowStart_ = hp;
        }
    }
    if (detourLeft_ <= 0) return false;
    detourLeft_ -= dt;
    return true;
}

const engine::GameObject* Autoplayer::NearestLivingEnemy(const glm::vec3& from) const {
    const game::GameManager* gm = game::GameManager::instance;
    if (!gm) return nullptr;
    const engine::GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const engine::ObjectRef& ref : gm->EnemyList) {
        const engine::GameObject* e = ref.get();
        if (!e || !e->activeInHierarchy()) continue;
        const auto* enemy = e->GetComponent<game::Enemy>();
        if (!enemy || enemy->IsDeath()) continue;
        const float d = glm::distance(from, e->transform().position());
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

void Autoplayer::WatchProgress(const glm::vec3& at, float dt) {
    // Walking or standing, not getting anywhere: try another way for a moment, and choose
    // the place to shoot from again afterwards.
    stuckTime_ += dt;
    if (glm::distance(at, progressMark_) > 0.5f) {
        progressMark_ = at;
        stuckTime_ = 0;
    } else if (stuckTime_ > kStuckSeconds) {
        const float a = world_.random().Range(0.0f, 6.2831853f);
        detour_ = {std::cos(a), 0, std::sin(a)};
        detourLeft_ = 0.5f;
        stuckTime_ = 0;
        hasSpot_ = false;
        spotAge_ = kSpotKeepSeconds;
    }
}

bool Autoplayer::ShotsLand(float dt) {
    firingFor_ += dt;
    if (firingFor_ <= kFutileSeconds) return true;
    firingFor_ = 0;
    return false;
}

glm::vec3 Autoplayer::FiringGoal(const glm::vec3& at, const engine::GameObject& enemy, float dt) {
    spotAge_ += dt;
    const glm::vec3 enemyAt = enemy.transform().position();
    const bool otherEnemy = !(spotEnemy_ == enemy.handle());
    const bool due = spotAge_ > (hasSpot_ ? kSpotKeepSeconds : kNoSpotRetrySeconds) ||
                     (spotAge_ > kSpotMinSeconds && glm::distance(enemyAt, spotEnemyAt_) > kSpotEnemyMoved);
    if (otherEnemy || due) {
        hasSpot_ = sight_.FiringSpot(at, enemy, futileAt_, kFutileRadius, spot_);
        spotEnemy_ = enemy.handle();
        spotEnemyAt_ = enemyAt;
        spotAge_ = 0;
    }
    // With no place to shoot from known, head for the enemy itself.
    return hasSpot_ ? spot_ : enemyAt;
}

bool Autoplayer::LiftGoal(const glm::vec3& at, float dt, glm::vec3& goal) {
    // The mini level is clear: gather the coins lying about, then ride the lift.
    const game::MapManager* map = game::MapManager::instance;
    const engine::GameObject* lift = map ? map->end.get() : nullptr;
    const auto* door = lift ? lift->GetComponent<engine::BoxCollider>() : nullptr;
    if (!lift || (door && door->enabled())) return false;  // the level is won, or the lift still shut
    liftSearch_ += dt;
    const engine::GameObject* coin = liftSearch_ < kCoinSearchSeconds ? NearestCoin(at, 15.0f) : nullptr;
    if (!(liftOfPoint_ == map->end)) {  // a new mini level's lift: its stop point found once
        liftOfPoint_ = map->end;
        liftPoint_ = lift->FindInDescendants(game::lift_names::kPlayerPoint);
    }
    const engine::GameObject* point = liftPoint_.get();
    goal = coin ? coin->transform().position() : (point ? point->transform().position() : lift->transform().position());
    return true;
}

Autoplayer::Intent Autoplayer::Decide(glm::vec3& direction) {
    const game::GameManager* gm = game::GameManager::instance;
    const engine::GameObject* player = gm ? gm->Player.get() : nullptr;
    if (!player || (gm->gameState != game::GameState::Start && gm->gameState != game::GameState::Ready))
        return Intent::Release;
    const bool playing = gm->gameState == game::GameState::Start;
    const float dt = world_.time().unscaledDeltaTime;
    const glm::vec3 at = player->transform().position();
    WatchHits();
    if (Dodge(*player, dt)) {
        direction = detour_;
        return Intent::Walk;
    }

    // Shots did not land from where it stood: it is on its way to another place.
    if (moving_) {
        movingLeft_ -= dt;
        if (movingLeft_ > 0 && FlatDistance(at, spot_) > kArrived && WalkToward(at, spot_, direction)) {
            WatchProgress(at, dt);
            return Intent::Walk;
        }
        moving_ = false;
    }

    // Lift the finger: the soldier turns and fires, for as long as its shots land.
    if (const engine::GameObject* target = playing ? sight_.TargetFrom(at) : nullptr) {
        progressMark_ = at;
        stuckTime_ = 0;
        if (ShotsLand(dt)) return Intent::Release;
        futileAt_ = at;
        moving_ = sight_.FiringSpot(at, *target, futileAt_, kFutileRadius, spot_) && WalkToward(at, spot_, direction);
        if (moving_) {
            movingLeft_ = kMoveOnSeconds;
            return Intent::Walk;
        }
        // Nowhere better to be seen: a few steps somewhere else.
        const float a = world_.random().Range(0.0f, 6.2831853f);
        detour_ = {std::cos(a), 0, std::sin(a)};
        detourLeft_ = 1.0f;
        direction = detour_;
        return Intent::Walk;
    }
    firingFor_ = 0;

    glm::vec3 goal;
    const engine::GameObject* enemy = NearestLivingEnemy(at);
    if (enemy) {
        goal = FiringGoal(at, *enemy, dt);
        liftSearch_ = 0;
    } else if (!LiftGoal(at, dt, goal)) {
        return Intent::Release;
    }
    WatchProgress(at, dt);
    if (WalkToward(at, goal, direction)) return Intent::Walk;
    // Already there. Play itself begins with a first move, so a soldier just arrived (ready,
    // not yet playing) takes a step anyway; otherwise it waits for a target to show.
    if (playing) return Intent::Release;
    direction = enemy ? Flat(enemy->transform().position() - at) : glm::vec3(0, 0, 1);
    if (glm::length(direction) == 0) direction = {0, 0, 1};
    return Intent::Walk;
}

void Autoplayer::BeforeFrame() {
    // A stand-in advert over the game: it is watched, and nothing else is done.
    if (adverts_.BeforeFrame()) {
        pressed_ = false;
        return;
    }
    // Mid tap or drag on a screen, or a screen shown that wants the finger.
    if (finger_.busy()) {
        finger_.Continue();
        pressed_ = false;  // a screen took the finger: the next drag starts with a fresh press
        return;
    }
    if (skins_.BeforeFrame() || guns_.BeforeFrame() || screens_.BeforeFrame()) {
        pressed_ = false;
        return;
    }
    finger_.LookAway();
    glm::vec3 direction(0);
    if (Decide(direction) == Intent::Walk)
        Press(direction);
    else
        Release();
}

}  // namespace app
