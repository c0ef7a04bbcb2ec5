#pragma once
// The physics of a World: rigid bodies, colliders and triggers, one simulation step per engine
// step with its contacts and trigger entries delivered after it, and the game's ray, line and
// sphere queries. Whoever makes the World makes this next to it (and destroys it first); the
// constructor registers it with the World as its physics and as a system of the frame.
//
// Queries see colliders that are not triggers, whose object's layer is in the mask, and whose
// object is not tagged as an effect (the layer table's effects tag). What was shown or changed
// since the last step is built first, so a collider shown or enabled a moment ago is found;
// moves made in code reach the physics at the next step.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/WorldSystem.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class World;
class GameObject;
class Collider;
class PhysicsScene;

class PhysicsWorld : public WorldSystem {
public:
    int order() const override { return kPhysicsOrder; }
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity() const;  // default (0, -9.81, 0)
    void SetGravity(const glm::vec3& gravity);

    // The nearest hit on a collider whose layer is in layerMask, within maxDistance along
    // direction (any length). Colliders of `ignore` and its descendants are skipped (a ray
    // starting inside its caster would hit it).
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask, const GameObject* ignore = nullptr) const;
    // The same along the segment from `from` to `to`.
    bool Linecast(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit, uint32_t layerMask,
                  const GameObject* ignore = nullptr) const;
    // Every collider whose shape overlaps the sphere, layer in the mask, each once; `out` is
    // cleared first.
    void OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, std::vector<Collider*>& out) const;

    // Shown bodies and colliders, for tests and benchmarks.
    size_t bodyCount() const;
    size_t colliderCount() const;
    // The exact shape tests the queries have made so far (a ray against one library object,
    // a sphere against one): what a mask, a trigger or an ignored caster spares is not counted.
    // For tests and benchmarks.
    uint64_t queryShapeTestCount() const;
    // The library objects the ray queries' broadphase walks handed over (shape-tested or not).
    uint64_t queryVisitCount() const;

    // Fresh heap blocks the physics library has taken since the program started (its freed
    // blocks are recycled, see LibraryAllocations.cpp). It allocates through its own hook,
    // which operator new counters do not see; for benchmarks.
    static uint64_t libraryAllocationCount();

    void Step(World& world, float stepSeconds) override;

    PhysicsScene& scene() const { return *scene_; }

private:
    World& world_;
    std::unique_ptr<PhysicsScene> scene_;
};

}  // namespace engine
