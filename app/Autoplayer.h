#pragma once
// The built-in player: it looks at what a player sees - where the soldier, the enemies, the
// coins and the open lift are, the floor it can walk on - and acts only through the pointer,
// as a finger would. It lifts the finger when the soldier has a target it can hit (the
// soldier's own sight test), so the soldier turns and fires; otherwise it drags the joystick
// along the navmesh to a place from which the nearest living enemy can be hit. It steps aside
// when hit hard, tries another place when its shots do not land or it stops getting anywhere,
// picks up coins and walks into the open end lift. Between levels its finger (Finger) takes the
// skin offers and visits the skins screen (SkinShopper), spends coins and diamonds on the
// weapons screen (GunShopper), and taps the other screens' buttons (ScreenButtons). It calls no
// game operation.
#include <vector>

#include <glm/glm.hpp>

#include "app/AdWatcher.h"
#include "app/AutoplayerSight.h"
#include "app/Finger.h"
#include "app/GunShopper.h"
#include "app/ScreenButtons.h"
#include "app/SkinShopper.h"
#include "engine/core/Handle.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

class Autoplayer {
public:
    struct Settings {
        bool takesRevivals = true;  // false: at a death it declines the revival and goes back
    };
    explicit Autoplayer(engine::World& world) : Autoplayer(world, Settings{true}) {}
    Autoplayer(engine::World& world, Settings settings);
    // Sets this frame's pointer; called before every frame.
    void BeforeFrame();
    // The gun upgrades and break-throughs it has bought.
    const std::vector<GunPurchase>& purchases() const { return guns_.purchases(); }

private:
    enum class Intent { Release, Walk };
    Intent Decide(glm::vec3& direction);
    void WatchHits();
    bool Dodge(const engine::GameObject& player, float dt);
    const engine::GameObject* NearestLivingEnemy(const glm::vec3& from) const;
    bool ShotsLand(float dt);
    glm::vec3 FiringGoal(const glm::vec3& at, const engine::GameObject& enemy, float dt);
    bool LiftGoal(const glm::vec3& at, float dt, glm::vec3& goal);
    bool WalkToward(const glm::vec3& from, const glm::vec3& to, glm::vec3& direction);
    void WatchProgress(const glm::vec3& at, float dt);
    const engine::GameObject* NearestCoin(const glm::vec3& from, float within) const;
    void Press(const glm::vec3& direction);
    void Release();

    engine::World& world_;
    Finger finger_;  // on the screens between levels
    AdWatcher adverts_;
    SkinShopper skins_;
    GunShopper guns_;
    ScreenButtons screens_;
    AutoplayerSight sight_;
    std::vector<glm::vec3> corners_;  // scratch for path queries
    engine::ObjectRef liftOfPoint_, liftPoint_;  // the end lift and where the soldier stands in it
    bool pressed_ = false;
    glm::vec2 thumb_{0.0f};  // where the finger went down
    // Dodging and unsticking: a short walk in a set direction.
    glm::vec3 detour_{0};
    float detourLeft_ = 0;
    float hpWindowStart_ = -1;
    float hpWindowTime_ = 0;
    // Walking: where it last got somewhere, and since when it has not.
    glm::vec3 progressMark_{0};
    float stuckTime_ = 0;
    // The enemies' hit points: shots that land lower them.
    float enemyHp_ = 0;
    float sinceEnemyHit_ = 0;
    float firingFor_ = 0;  // seconds the finger has been up for the soldier to fire
    // The place it is walking to for a shot, for which enemy and where that enemy stood.
    engine::Handle spotEnemy_;
    glm::vec3 spotEnemyAt_{0};
    glm::vec3 spot_{0};
    bool hasSpot_ = false;
    float spotAge_ = 0;
    bool moving_ = false;       // walking to a new spot after shots that did not land
    float movingLeft_ = 0;
    glm::vec3 futileAt_{1e9f};  // where the soldier stood when its shots did not land
    float liftSearch_ = 0;      // seconds spent collecting coins before heading for the lift
};

}  // namespace app
