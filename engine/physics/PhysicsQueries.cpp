// The scene's ray, line and sphere queries. They see solid colliders whose object's layer is
// in the mask and skip triggers and the ignored caster, deciding per collider (a body's parts
// may sit on different objects) instead of trusting the library objects' filter groups. The
// mask is tested as the broadphase hands each object over, before the exact shape test, so a
// query for enemies never tests the walls its ray crosses; the part hit is checked again.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SceneParts.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;
using Mode = ColliderEntry::Mode;
using namespace scene_parts;

namespace {

class NearestVisibleHit : public btCollisionWorld::RayResultCallback {
public:
    NearestVisibleHit(const PhysicsScene& scene, uint32_t mask, const GameObject* ignore)
        : scene_(scene), mask_(mask), ignore_(ignore) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!object->hasContactResponse() || !scene_.MaySee(object, mask_) || scene_.Ignored(object, ignore_))
            return false;
        scene_.CountShapeTest();
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a body made of several colliders the library names the part hit.
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* c = scene_.ColliderOf(r.m_collisionObject, part);
        if (!c || !PhysicsScene::Visible(*c, mask_, ignore_)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    ColliderEntry* collider = nullptr;
    btVector3 normal{0, 0, 0};

private:
    const PhysicsScene& scene_;
    uint32_t mask_;
    const GameObject* ignore_;
};

class SphereOverlaps : public btCollisionWorld::ContactResultCallback {
public:
    SphereOverlaps(const PhysicsScene& scene, const btCollisionObject& query, uint32_t mask,
                   std::vector<Collider*>& out)
        : scene_(scene), query_(query), mask_(mask), out_(out) {}

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        const bool queryFirst = w0->getCollisionObject() == &query_;
        const btCollisionObjectWrapper* other = queryFirst ? w1 : w0;
        const int part = queryFirst ? index1 : index0;
        ColliderEntry* c = scene_.ColliderOf(other->getCollisionObject(), part >= 0 ? part : other->m_index);
        if (!c || !PhysicsScene::Visible(*c, mask_, nullptr)) return 0;
        if (std::find(out_.begin(), out_.end(), c->component) == out_.end()) out_.push_back(c->component);
        return 0;
    }

private:
    const PhysicsScene& scene_;
    const btCollisionObject& query_;
    uint32_t mask_;
    std::vector<Collider*>& out_;
};

// Collects the broadphase proxies whose boxes overlap a volume.
class ProxyCollector : public btDbvt::ICollide {
public:
    explicit ProxyCollector(std::vector<btBroadphaseProxy*>& out) : out_(out) {}
    void Process(const btDbvtNode* leaf) override { out_.push_back(static_cast<btBroadphaseProxy*>(leaf->data)); }

private:
    std::vector<btBroadphaseProxy*>& out_;
};

}  // namespace

bool PhysicsScene::Raycast(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit, uint32_t layerMask,
                           const GameObject* ignore) {
    Flush();
    const glm::vec3 span = to - from;
    const float length = glm::length(span);
    if (!(length > 0)) return false;
    NearestVisibleHit nearest(*this, layerMask, ignore);
    dynamics_->rayTest(ToBt(from), ToBt(to), nearest);
    if (!nearest.collider) return false;
    const float fraction = nearest.m_closestHitFraction;
    hit.collider = nearest.collider->component;
    hit.object = &hit.collider->gameObject();
    hit.distance = fraction * length;
    hit.point = from + span * fraction;
    const glm::vec3 n = ToGlm(nearest.normal);
    hit.normal = glm::length(n) > 0 ? glm::normalize(n) : -span / length;
    return true;
}

void PhysicsScene::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                 std::vector<Collider*>& out) {
    out.clear();
    Flush();
    if (!(radius > 0)) return;
    const btVector3 c = ToBt(center);
    const btVector3 reach(radius, radius, radius);
    const btDbvtVolume volume = btDbvtVolume::FromMM(c - reach, c + reach);
    queryProxies_.clear();
    ProxyCollector collect(queryProxies_);
    for (btDbvt& set : broadphase_->m_sets)
        if (set.m_root) set.collideTVNoStackAlloc(set.m_root, volume, *queryStack_, collect);

    querySphere_->setUnscaledRadius(radius);
    queryObject_->setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
    SphereOverlaps overlaps(*this, *queryObject_, layerMask, out);
    for (btBroadphaseProxy* proxy : queryProxies_) {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!object->hasContactResponse() || !MaySee(object, layerMask)) continue;  // triggers, other layers
        CountShapeTest();
        dynamics_->contactPairTest(queryObject_.get(), object, overlaps);
    }
}

// ---- what a library object stands for ----

ColliderEntry* PhysicsScene::ColliderOf(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    switch (object->getUserIndex()) {
        case kColliderObject: return static_cast<ColliderEntry*>(object->getUserPointer());
        case kBodyObject: {
            const auto* b = static_cast<const BodyEntry*>(object->getUserPointer());
            if (b->members.empty()) return nullptr;
            if (b->members.size() == 1 || childIndex < 0 || childIndex >= static_cast<int>(b->members.size()))
                return b->members.front();
            return b->members[childIndex];
        }
        default: return nullptr;
    }
}

bool PhysicsScene::Ignored(const btCollisionObject* object, const GameObject* ignore) const {
    if (!ignore || !object) return false;
    switch (object->getUserIndex()) {
        case kColliderObject:
            return static_cast<const ColliderEntry*>(object->getUserPointer())->component->gameObject().IsChildOf(*ignore);
        case kBodyObject:
            return static_cast<const BodyEntry*>(object->getUserPointer())->component->gameObject().IsChildOf(*ignore);
        default: return false;
    }
}

bool PhysicsScene::MaySee(const btCollisionObject* object, uint32_t layerMask) const {
    if (!object) return false;
    switch (object->getUserIndex()) {
        case kColliderObject:
            return Visible(*static_cast<const ColliderEntry*>(object->getUserPointer()), layerMask, nullptr);
        case kBodyObject:
            for (const ColliderEntry* part : static_cast<const BodyEntry*>(object->getUserPointer())->members)
                if (Visible(*part, layerMask, nullptr)) return true;
            return false;
        default: return false;
    }
}

bool PhysicsScene::Visible(const ColliderEntry& c, uint32_t layerMask, const GameObject* ignore) {
    if (c.mode != Mode::Static && c.mode != Mode::Member) return false;
    if (c.builtTrigger) return false;
    const GameObject& o = c.component->gameObject();
    if (!(layerMask & LayerBit(o.layer()))) return false;
    return !ignore || !o.IsChildOf(*ignore);
}

}  // namespace engine
