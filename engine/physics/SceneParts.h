#pragma once
// What the physics scene's files share: the tags on library objects, the layer filters, the
// frame arithmetic and the motion state of kinematic bodies. Included by this folder's .cpp
// files only, as the library itself is.
#include <btBulletDynamicsCommon.h>

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Layers.h"

namespace engine {

namespace scene_parts {

// What a library object's user pointer points at, kept in its user index.
enum : int { kColliderObject = 1, kBodyObject = 2 };

constexpr float kSmallest = 1e-3f;  // no shape is thinner than this

// The scene's bits on a watched transform: waiting in the list of changed objects, carrying
// colliders or bodies itself (not only holding them below), carrying a body (its watched
// children are listed on the body), and carrying parts of a body filed by their layer (the
// layer they were filed under is kept by the scene, so a layer set in code refiles them).
enum : uint8_t { kMarked = 1, kCarries = 2, kCarriesBody = 4, kFiledParts = 8 };

// What the walks around the step do with a shown body (PhysicsScene::shownBodyWalks_).
enum : uint8_t { kStepped = 1, kCarriesTriggers = 2 };

// What a library object's third user index holds: the collider it stands for in a contact (a
// static or riding collider's own, a body's lone part), as its slot and whether it is a trigger, so
// the step's pass over the touching pairs reads no record; none for a body of several parts or none.
constexpr int kNoLonePart = -1;
inline int PartTag(uint32_t slot, bool trigger) { return static_cast<int>(slot << 1 | (trigger ? 1u : 0u)); }

inline int Group(int layer) { return static_cast<int>(LayerBit(layer)); }
inline int Mask(int layer) { return static_cast<int>(LayerCollisionMask(layer)); }

inline glm::vec3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

// The library frame of a shape placed at `localPosition`/`localRotation` in a frame at
// `position`/`rotation`.
inline btTransform Compose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& localPosition,
                           const glm::quat& localRotation) {
    return bullet::ToBt(position + rotation * localPosition, glm::normalize(rotation * localRotation));
}

template <class T>
void SwapRemove(std::vector<T*>& list, T& item) {
    const int i = item.listIndex;
    if (i < 0) return;
    list[i] = list.back();
    list[i]->listIndex = i;
    list.pop_back();
    item.listIndex = -1;
}

}  // namespace scene_parts

class PhysicsScene;

// The library's broadphase, with one change: while a query of the scene asks for it
// (`listedFor`), a ray is walked over the scene's own lists (the static colliders' tree and the
// bodies filed by their parts' layers) instead of the tree of every moving object, so a ray
// through a crowd on a layer it cannot see never walks the crowd. The objects it hands over,
// and their order, are the library walk's own (PhysicsQueries.cpp).
class QueryBroadphase : public btDbvtBroadphase {
public:
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;

    PhysicsScene* listedFor = nullptr;  // the scene whose lists this ray walks, or none
    uint32_t layerMask = 0;             // the listed ray's mask
    uint64_t* visits = nullptr;         // counts the objects handed over, while a query asks
};

// Where a kinematic body is asked to be this step. The library reads it at the start of the
// step and works out the body's velocity from the move; dynamic bodies are read back after the
// step instead, so nothing is written here.
class BodyMotionState : public btMotionState {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = target; }
    void setWorldTransform(const btTransform&) override {}
};

}  // namespace engine
