#pragma once
// The built-in player: it looks at what a player sees - where the soldier, the enemies, the
// coins and the open lift are, the floor it can walk on - and acts only through the pointer,
// as a finger would: it drags the joystick along the navmesh toward the nearest living enemy,
// lifts the finger to let the soldier fire once one is in range and in sight, steps aside when
// hit hard, picks up coins and walks into the open end lift. On the screens between levels it
// taps their buttons (ScreenButtons). It calls no game operation.
#include <vector>

#include <glm/glm.hpp>

#include "app/ScreenButtons.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

class Autoplayer {
public:
    explicit Autoplayer(engine::World& world);
    // Sets this frame's pointer; called before every frame.
    void BeforeFrame();

private:
    enum class Intent { Release, Walk };
    Intent Decide(glm::vec3& direction);
    const engine::GameObject* NearestLivingEnemy(const glm::vec3& from, bool& visibleInRange) const;
    bool Visible(const engine::GameObject& enemy, float range) const;
    float GunRange() const;
    bool WalkToward(const glm::vec3& from, const glm::vec3& to, glm::vec3& direction);
    const engine::GameObject* NearestCoin(const glm::vec3& from, float within) const;
    void Press(const glm::vec3& direction);
    void Release();

    engine::World& world_;
    ScreenButtons screens_;
    std::vector<glm::vec3> corners_;  // scratch for path queries
    bool pressed_ = false;
    // Dodging and unsticking: a short walk in a set direction.
    glm::vec3 detour_{0};
    float detourLeft_ = 0;
    float hpWindowStart_ = -1;
    float hpWindowTime_ = 0;
    glm::vec3 progressMark_{0};
    float stuckTime_ = 0;
    float liftSearch_ = 0;  // seconds spent collecting coins before heading for the lift
};

}  // namespace app
