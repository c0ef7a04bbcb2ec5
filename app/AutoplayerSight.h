#pragma once
// What the built-in player works out before it lets go of the joystick, as a person judges it
// from the screen: whom the soldier would shoot from where it stands (the soldier's own sight
// test: a ray at chest height against the sight mask, no longer than the gun's range), and
// from which points of the floor an enemy can be hit - in range, in the soldier's sight, and
// with the lines from the gun's muzzles clear of walls and cover.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

class AutoplayerSight {
public:
    explicit AutoplayerSight(engine::World& world);

    // The enemy the soldier standing at `feet` would take as its target: the nearest living
    // enemy within the gun's range that the sight ray reaches (any gun but the grenade
    // launcher), or none.
    const engine::GameObject* TargetFrom(const glm::vec3& feet) const;

    // A point of the floor, reachable from `from`, from which the soldier would target `enemy`
    // and its shots would reach it; the one with the shortest walk. Points within `avoidRadius`
    // of `avoid` are passed over (a place where the shots did not land). False when there is none.
    bool FiringSpot(const glm::vec3& from, const engine::GameObject& enemy, const glm::vec3& avoid,
                    float avoidRadius, glm::vec3& spot);

private:
    float GunRange() const;
    bool SeesFrom(const glm::vec3& feet, const glm::vec3& enemyAt, float range) const;
    bool MuzzlesClear(const glm::vec3& feet, const glm::vec3& enemyAt) const;
    void RefreshFloor();

    engine::World& world_;
    uint64_t floorOf_ = 0;             // the navmesh the floor points were taken from
    std::vector<glm::vec3> floor_;     // points of the floor, a metre apart
    std::vector<uint32_t> byDistance_;  // scratch: floor points in range, nearest first
    std::vector<glm::vec3> corners_;    // scratch for path queries
};

}  // namespace app
