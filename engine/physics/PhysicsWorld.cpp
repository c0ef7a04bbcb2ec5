/*
 * Fronts a PhysicsScene it owns: queries, gravity and counters pass straight to it, and only
 * Raycast works on its arguments first. Construction hooks the object into the World twice, as a
 * system for Step and as its physics, through which RigidBody reaches the scene. Destruction
 * undoes both before the scene goes.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

// An endless ray is cut here to keep the maths finite; levels are a few dozen units long.
constexpr float kLongestRay = 1e5f;

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world), scene_(std::make_unique<PhysicsScene>(world)) {
    // scene_ is already built here, so a body shown from now on finds a scene through
    // world().physics().
    world.AddSystem(this);
    world.SetPhysics(this);
    // Bodies and colliders shown before the physics existed join now.
    std::vector<RigidBody*> bodies;
    std::vector<Collider*> colliders;
    for (size_t i = 0; i < world.rootCount(); ++i) {
        world.root(i)->GetComponentsInChildren<RigidBody>(bodies);
        world.root(i)->GetComponentsInChildren<Collider>(colliders);
    }
    for (RigidBody* b : bodies)
        if (b->isActiveAndEnabled()) scene_->BodyShown(*b);
    for (Collider* c : colliders)
        if (c->isActiveAndEnabled()) scene_->ColliderShown(*c);
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemoveSystem(this);
    // Another PhysicsWorld may have been set since, and its registration must stay. Once the
    // pointer is null, RigidBody::OnShow does nothing, so it cannot reach the scene freed below.
    if (world_.physics() == this) world_.SetPhysics(nullptr);
    scene_.reset();
}

glm::vec3 PhysicsWorld::gravity() const { return scene_->gravity(); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) { scene_->SetGravity(gravity); }

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, const GameObject* ignore) const {
    const float length = glm::length(direction);
    // Negated comparisons turn NaN away too, which length <= 0 would let through.
    if (!(length > 0) || !(maxDistance > 0)) return false;
    const float reach = std::min(maxDistance, kLongestRay);
    // Dividing by length lets direction have any length: (0, 0, 2) with maxDistance 10 gives a
    // factor of 5 and an end 10 units away.
    return scene_->Raycast(origin, origin + direction * (reach / length), hit, layerMask, ignore);
}

bool PhysicsWorld::Linecast(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit, uint32_t layerMask,
                            const GameObject* ignore) const {
    return scene_->Raycast(from, to, hit, layerMask, ignore);
}

void PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                 std::vector<Collider*>& out) const {
    scene_->OverlapSphere(center, radius, layerMask, out);
}

size_t PhysicsWorld::bodyCount() const { return scene_->bodyCount(); }

size_t PhysicsWorld::colliderCount() const { return scene_->colliderCount(); }

uint64_t PhysicsWorld::queryShapeTestCount() const { return scene_->queryShapeTestCount(); }
uint64_t PhysicsWorld::queryVisitCount() const { return scene_->queryVisitCount(); }

void PhysicsWorld::Step(World&, float stepSeconds) { scene_->Step(stepSeconds); }

}  // namespace engine
