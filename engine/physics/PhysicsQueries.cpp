// The scene's ray, line and sphere queries. They see solid colliders whose object's layer is
// in the mask and skip triggers and the ignored caster, deciding per collider (a body's parts
// may sit on different objects) instead of trusting the library objects' filter groups. The
// mask is tested as the broadphase hands each object over, before the exact shape test, so a
// query for enemies never tests the walls its ray crosses; the part hit is checked again.
//
// A ray whose mask can see only a few bodies (a sight line, a wall probe: the crowd is on a
// layer it does not see) does not walk the library's tree of moving objects, where the crowd
// is: the broadphase walks the scene's tree of static colliders and the bodies filed under the
// mask's layers instead. It hands over exactly the objects the library's walk would hand over
// that the ray can see (each box tested as the library tests it) and in the same order (the
// order of the library's trees), so the hit, ties included, is the same.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BodySlab.h"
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

// The library's ray handed on, counting the objects handed over.
struct CountedRay : btBroadphaseRayCallback {
    CountedRay(btBroadphaseRayCallback& ray, uint64_t& visits) : ray_(ray), visits_(visits) {
        m_rayDirectionInverse = ray.m_rayDirectionInverse;
        for (int i = 0; i < 3; ++i) m_signs[i] = ray.m_signs[i];
        m_lambda_max = ray.m_lambda_max;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        ++visits_;
        return ray_.process(proxy);
    }

private:
    btBroadphaseRayCallback& ray_;
    uint64_t& visits_;
};

// Whether the ray crosses a broadphase leaf's box, tested as the library's tree walk tests it.
bool Crosses(const btDbvtNode& leaf, const btVector3& from, btBroadphaseRayCallback& ray, const btVector3& aabbMin,
             const btVector3& aabbMax) {
    const btVector3 bounds[2] = {leaf.volume.Mins() - aabbMax, leaf.volume.Maxs() - aabbMin};
    btScalar tmin = 1.0f;
    return btRayAabb2(from, ray.m_rayDirectionInverse, ray.m_signs, bounds, tmin, 0.0f, ray.m_lambda_max);
}

// The library walks its tree depth first, the second child of a node before the first: of two
// leaves of one tree, the first walked is the one under the second child of the node where
// their paths to the root meet.
bool WalkedBefore(const btDbvtNode* a, const btDbvtNode* b) {
    int da = 0, db = 0;
    for (const btDbvtNode* n = a; n->parent; n = n->parent) ++da;
    for (const btDbvtNode* n = b; n->parent; n = n->parent) ++db;
    for (; da > db; --da) a = a->parent;
    for (; db > da; --db) b = b->parent;
    if (a == b) return false;
    while (a->parent != b->parent) {
        a = a->parent;
        b = b->parent;
    }
    return a == a->parent->childs[1];
}

// In the order the library's walk hands them over: its moving set, then its fixed set, each in
// its tree's order.
bool HandedBefore(const btBroadphaseProxy* x, const btBroadphaseProxy* y) {
    const auto* a = static_cast<const btDbvtProxy*>(x);
    const auto* b = static_cast<const btDbvtProxy*>(y);
    const bool aFixed = a->stage == btDbvtBroadphase::STAGECOUNT;
    const bool bFixed = b->stage == btDbvtBroadphase::STAGECOUNT;
    if (aFixed != bFixed) return bFixed;
    return WalkedBefore(a->leaf, b->leaf);
}

// The static colliders whose boxes in the broadphase the ray crosses (the scene's tree holds
// each box or a larger one).
class StaticLeaves : public btDbvt::ICollide {
public:
    StaticLeaves(std::vector<btBroadphaseProxy*>& out, const btVector3& from, btBroadphaseRayCallback& ray,
                 const btVector3& aabbMin, const btVector3& aabbMax)
        : out_(out), from_(from), ray_(ray), aabbMin_(aabbMin), aabbMax_(aabbMax) {}
    void Process(const btDbvtNode* leaf) override {
        const auto* c = static_cast<const ColliderEntry*>(leaf->data);
        auto* proxy = static_cast<btDbvtProxy*>(c->object->getBroadphaseHandle());
        if (proxy && Crosses(*proxy->leaf, from_, ray_, aabbMin_, aabbMax_)) out_.push_back(proxy);
    }

private:
    std::vector<btBroadphaseProxy*>& out_;
    const btVector3& from_;
    btBroadphaseRayCallback& ray_;
    const btVector3& aabbMin_;
    const btVector3& aabbMax_;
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
    broadphase_->visits = &queryVisits_;
    broadphase_->listedFor = listedRays_ && RayWalksLists(layerMask) ? this : nullptr;
    broadphase_->layerMask = layerMask;
    dynamics_->rayTest(ToBt(from), ToBt(to), nearest);
    broadphase_->visits = nullptr;
    broadphase_->listedFor = nullptr;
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

// ---- the listed rays ----

namespace {
// A mask that can see at most this many parts of bodies walks the lists.
constexpr size_t kListedParts = 24;
}  // namespace

void QueryBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    if (listedFor) {
        listedFor->WalkListedRay(*this, rayFrom, rayCallback, aabbMin, aabbMax);
    } else if (visits) {
        CountedRay counted(rayCallback, *visits);
        btDbvtBroadphase::rayTest(rayFrom, rayTo, counted, aabbMin, aabbMax);
    } else {
        // The step's continuous sweeps.
        btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    }
}

bool PhysicsScene::RayWalksLists(uint32_t layerMask) const {
    size_t parts = 0;
    for (uint32_t bits = layerMask; bits; bits &= bits - 1) {
        parts += partsByLayer_[static_cast<size_t>(__builtin_ctz(bits))].size();
        if (parts > kListedParts) return false;
    }
    return true;
}

void PhysicsScene::WalkListedRay(QueryBroadphase& broadphase, const btVector3& from, btBroadphaseRayCallback& ray,
                                 const btVector3& aabbMin, const btVector3& aabbMax) {
    listedProxies_.clear();
    if (staticTree_->m_root) {
        StaticLeaves leaves(listedProxies_, from, ray, aabbMin, aabbMax);
        staticTree_->rayTestInternal(staticTree_->m_root, from, from, ray.m_rayDirectionInverse, ray.m_signs,
                                     ray.m_lambda_max, aabbMin, aabbMax, *queryStack_, leaves);
    }
    // A body with parts on two of the mask's layers is looked at once.
    if (++rayStamp_ == 0) {
        for (uint32_t i = 0; i < bodies_->slotCount(); ++i)
            if (BodyEntry* b = bodies_->At(i)) b->rayStamp = 0;
        rayStamp_ = 1;
    }
    for (uint32_t bits = broadphase.layerMask; bits; bits &= bits - 1) {
        for (ColliderEntry* part : partsByLayer_[static_cast<size_t>(__builtin_ctz(bits))]) {
            BodyEntry& b = *part->body;
            if (b.rayStamp == rayStamp_) continue;
            b.rayStamp = rayStamp_;
            if (!b.inWorld) continue;
            auto* proxy = static_cast<btDbvtProxy*>(b.rb->getBroadphaseHandle());
            if (proxy && Crosses(*proxy->leaf, from, ray, aabbMin, aabbMax)) listedProxies_.push_back(proxy);
        }
    }
    // Few: sorted in place.
    for (size_t i = 1; i < listedProxies_.size(); ++i)
        for (size_t j = i; j > 0 && HandedBefore(listedProxies_[j], listedProxies_[j - 1]); --j)
            std::swap(listedProxies_[j], listedProxies_[j - 1]);
    for (btBroadphaseProxy* proxy : listedProxies_) {
        if (broadphase.visits) ++*broadphase.visits;
        ray.process(proxy);
    }
}

void PhysicsScene::KeepStaticLeaf(ColliderEntry& c) {
    auto* proxy = c.object ? static_cast<btDbvtProxy*>(c.object->getBroadphaseHandle()) : nullptr;
    if (!proxy || c.mode != Mode::Static || c.builtTrigger) {
        DropStaticLeaf(c);
        return;
    }
    CopyStaticBox(c);
    // The step's own box update may still widen it (an object just added gets its contact
    // margin there): copied again after the step. Once it has stood still through a step, its
    // box only ever shrinks back (the library refiles it) until it is moved again.
    if (!c.staticLeafSettling) {
        c.staticLeafSettling = true;
        settlingStatics_.push_back(&c);
    }
}

void PhysicsScene::CopyStaticBox(ColliderEntry& c) {
    auto* proxy = static_cast<btDbvtProxy*>(c.object->getBroadphaseHandle());
    btDbvtVolume box = proxy->leaf->volume;
    if (c.staticLeaf)
        staticTree_->update(c.staticLeaf, box);
    else
        c.staticLeaf = staticTree_->insert(box, &c);
}

void PhysicsScene::SettleStaticLeaves() {
    for (ColliderEntry* c : settlingStatics_) {
        c->staticLeafSettling = false;
        if (c->staticLeaf) CopyStaticBox(*c);
    }
    settlingStatics_.clear();
}

void PhysicsScene::DropStaticLeaf(ColliderEntry& c) {
    if (c.staticLeafSettling) {
        std::erase(settlingStatics_, &c);
        c.staticLeafSettling = false;
    }
    if (!c.staticLeaf) return;
    staticTree_->remove(c.staticLeaf);
    c.staticLeaf = nullptr;
}

void PhysicsScene::FilePart(ColliderEntry& c) {
    GameObject& o = c.component->gameObject();
    const int layer = o.layer();
    const uint32_t index = o.handle().index;
    if (filedLayerOf_.size() <= index) filedLayerOf_.resize(std::max<size_t>(index + 1, filedLayerOf_.size() * 2), -1);
    filedLayerOf_[index] = static_cast<int8_t>(LayerBit(layer) ? layer : -1);
    Transform& t = o.transform();
    t.SetWatchBits(t.watchBits() | kFiledParts);
    if (!LayerBit(layer)) return;  // seen by no mask
    std::vector<ColliderEntry*>& parts = partsByLayer_[static_cast<size_t>(layer)];
    c.filedLayer = layer;
    c.filedIndex = static_cast<int>(parts.size());
    parts.push_back(&c);
}

void PhysicsScene::UnfilePart(ColliderEntry& c) {
    if (c.filedLayer < 0) return;
    std::vector<ColliderEntry*>& parts = partsByLayer_[static_cast<size_t>(c.filedLayer)];
    parts[c.filedIndex] = parts.back();
    parts[c.filedIndex]->filedIndex = c.filedIndex;
    parts.pop_back();
    c.filedLayer = -1;
    c.filedIndex = -1;
}

void PhysicsScene::RefilePartsOn(GameObject& o) {
    filedLayerOf_[o.handle().index] = static_cast<int8_t>(LayerBit(o.layer()) ? o.layer() : -1);
    for (size_t i = 0; i < o.componentCount(); ++i) {
        auto* collider = dynamic_cast<Collider*>(o.component(i));
        if (!collider || !collider->entry_ || collider->entry_->mode != Mode::Member) continue;
        UnfilePart(*collider->entry_);
        FilePart(*collider->entry_);
        NoteParts(*collider->entry_->body);
    }
}

void PhysicsScene::NoteParts(BodyEntry& b) {
    uint32_t layers = 0;
    for (const ColliderEntry* part : b.members)
        if (part->filedLayer >= 0) layers |= LayerBit(part->filedLayer);
    b.rb->setUserIndex2(static_cast<int>(layers));
    // A body's parts are solid (its triggers ride on it as objects of their own).
    b.rb->setUserIndex3(b.members.size() == 1 ? PartTag(b.members.front()->slot, false) : kNoLonePart);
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
            return static_cast<const ColliderEntry*>(object->getUserPointer())->carrier->IsChildOf(*ignore);
        case kBodyObject: return static_cast<const BodyEntry*>(object->getUserPointer())->carrier->IsChildOf(*ignore);
        default: return false;
    }
}

bool PhysicsScene::MaySee(const btCollisionObject* object, uint32_t layerMask) const {
    if (!object) return false;
    switch (object->getUserIndex()) {
        case kColliderObject:
            return Visible(*static_cast<const ColliderEntry*>(object->getUserPointer()), layerMask, nullptr);
        // Its solid parts' layers as filed, which a layer set in code refiles at once.
        case kBodyObject: return (static_cast<uint32_t>(object->getUserIndex2()) & layerMask) != 0;
        default: return false;
    }
}

bool PhysicsScene::Visible(const ColliderEntry& c, uint32_t layerMask, const GameObject* ignore) {
    if (c.mode != Mode::Static && c.mode != Mode::Member) return false;
    if (c.builtTrigger) return false;
    const GameObject& o = *c.carrier;
    if (!(layerMask & LayerBit(o.layer()))) return false;
    return !ignore || !o.IsChildOf(*ignore);
}

}  // namespace engine
