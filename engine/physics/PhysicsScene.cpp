#include "engine/physics/PhysicsScene.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsDispatch.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;
using Mode = ColliderEntry::Mode;

namespace {

// What a library object's user pointer points at, kept in its user index.
enum : int { kColliderObject = 1, kBodyObject = 2 };

// A manifold point this close or closer counts as touching; the library keeps points a little
// apart for a while before it drops them.
constexpr float kTouchDistance = 0.001f;
constexpr float kSmallest = 1e-3f;  // no shape is thinner than this

int Group(int layer) { return static_cast<int>(LayerBit(layer)); }
int Mask(int layer) { return static_cast<int>(LayerCollisionMask(layer)); }

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(ToBt(glm::max(s.halfExtents, glm::vec3(kSmallest))));
        case ColliderShape::Kind::Sphere: return std::make_unique<btSphereShape>(std::max(s.radius, kSmallest));
        case ColliderShape::Kind::Capsule: {
            // The library's capsule height is the straight part between the two half spheres.
            const float r = std::max(s.radius, kSmallest);
            return std::make_unique<btCapsuleShape>(r, std::max(0.0f, s.height - 2.0f * r));
        }
    }
    return nullptr;
}

// The radius of a ball that fits inside the shape: continuous collision sweeps a ball this
// size (half of it, so that a body resting on the floor does not catch on it) whenever the body
// moves further than that in a step.
float InscribedRadius(const ColliderShape& s) {
    if (s.kind == ColliderShape::Kind::Box) return std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
    return s.radius;
}

glm::vec3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

// The library frame of a shape placed at `localPosition`/`localRotation` in a frame at
// `position`/`rotation`.
btTransform Compose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& localPosition,
                    const glm::quat& localRotation) {
    return ToBt(position + rotation * localPosition, glm::normalize(rotation * localRotation));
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

// Which pairs of library objects are worth a narrow-phase test: layers that collide, and at
// least one side that either moves by the simulation or is a trigger. Static and kinematic
// solids never push each other, so their pairs would only cost time (30 enemies walking under
// their agents are kinematic); a kinematic body still meets static triggers.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject() || !a->hasContactResponse() ||
               !b->hasContactResponse();
    }
};

}  // namespace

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

BodyEntry::BodyEntry() = default;
BodyEntry::~BodyEntry() = default;
ColliderEntry::ColliderEntry() = default;
ColliderEntry::~ColliderEntry() = default;

PhysicsScene::PhysicsScene(World& world) : world_(world) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    dynamics_->setGravity(ToBt(gravity_));
    pairFilter_ = std::make_unique<PairFilter>();
    dynamics_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());

    querySphere_ = std::make_unique<btSphereShape>(1.0f);
    queryObject_ = std::make_unique<btCollisionObject>();
    queryObject_->setCollisionShape(querySphere_.get());
    queryStack_ = std::make_unique<btNodeStack>();
    queryProxies_.reserve(256);

    colliderSlots_.reserve(512);
    bodySlots_.reserve(128);
    shownColliders_.reserve(512);
    shownBodies_.reserve(128);
    dirty_.reserve(256);
    colliderScratch_.reserve(32);
}

PhysicsScene::~PhysicsScene() {
    // The components may outlive the physics (a test tearing down in any order): they forget
    // their records, and nothing is left in the library's world when it goes.
    for (ColliderSlot& slot : colliderSlots_) {
        if (!slot.entry) continue;
        RemoveOwnObject(*slot.entry);
        slot.entry->component->entry_ = nullptr;
    }
    for (auto& b : bodySlots_) {
        if (!b) continue;
        RemoveBody(*b);
        b->component->entry_ = nullptr;
    }
    colliderSlots_.clear();
    bodySlots_.clear();
}

// ---- registration ----

ColliderEntry& PhysicsScene::EntryFor(Collider& c) {
    if (c.entry_) return *c.entry_;
    uint32_t slot;
    if (!freeColliderSlots_.empty()) {
        slot = freeColliderSlots_.back();
        freeColliderSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(colliderSlots_.size());
        colliderSlots_.emplace_back();
    }
    auto entry = std::make_unique<ColliderEntry>();
    entry->component = &c;
    entry->scene = this;
    entry->slot = slot;
    c.entry_ = entry.get();
    colliderSlots_[slot].entry = std::move(entry);
    return *c.entry_;
}

void PhysicsScene::MarkDirty(ColliderEntry& c) {
    pending_ = true;
    if (c.dirty) return;
    c.dirty = true;
    dirty_.push_back(&c);
}

void PhysicsScene::MarkSubtreeDirty(GameObject& root) {
    colliderScratch_.clear();
    root.GetComponentsInChildren<Collider>(colliderScratch_);
    for (Collider* c : colliderScratch_)
        if (c->entry_ && c->entry_->shown) MarkDirty(*c->entry_);
    colliderScratch_.clear();
}

void PhysicsScene::ColliderShown(Collider& c) {
    ColliderEntry& e = EntryFor(c);
    if (e.shown) return;
    e.shown = true;
    ++colliderSlots_[e.slot].registration;
    e.listIndex = static_cast<int>(shownColliders_.size());
    shownColliders_.push_back(&e);
    MarkDirty(e);
}

void PhysicsScene::ColliderHidden(Collider& c) {
    ColliderEntry* e = c.entry_;
    if (!e || !e->shown) return;
    e->shown = false;
    ++colliderSlots_[e->slot].registration;
    Detach(*e, false);
    SwapRemove(shownColliders_, *e);
}

void PhysicsScene::ColliderChanged(Collider& c) {
    if (c.entry_ && c.entry_->shown) MarkDirty(*c.entry_);
}

void PhysicsScene::ColliderDestroyed(Collider& c) {
    ColliderEntry* e = c.entry_;
    if (!e) return;
    ColliderHidden(c);
    if (e->dirty) std::erase(dirty_, e);
    RemoveOwnObject(*e);
    const uint32_t slot = e->slot;
    c.entry_ = nullptr;
    colliderSlots_[slot].entry.reset();
    ++colliderSlots_[slot].registration;
    freeColliderSlots_.push_back(slot);
}

BodyEntry& PhysicsScene::BodyShown(RigidBody& b) {
    if (!b.entry_) {
        uint32_t slot;
        if (!freeBodySlots_.empty()) {
            slot = freeBodySlots_.back();
            freeBodySlots_.pop_back();
        } else {
            slot = static_cast<uint32_t>(bodySlots_.size());
            bodySlots_.emplace_back();
        }
        auto e = std::make_unique<BodyEntry>();
        e->component = &b;
        e->scene = this;
        e->slot = slot;
        e->motion = std::make_unique<BodyMotionState>();
        // No tree for the parts: bodies have few, and the tree's ray test allocates.
        e->compound = std::make_unique<btCompoundShape>(false, 4);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, e->motion.get(), e->compound.get());
        e->rb = std::make_unique<btRigidBody>(info);
        e->rb->setUserPointer(e.get());
        e->rb->setUserIndex(kBodyObject);
        // A sleeping body ignores velocities set on it and never meets a static trigger.
        e->rb->forceActivationState(DISABLE_DEACTIVATION);
        e->rb->setDamping(0, 0);  // drag is ours: v *= 1 / (1 + drag * step)
        b.entry_ = e.get();
        bodySlots_[slot] = std::move(e);
    }
    BodyEntry& e = *b.entry_;
    if (e.shown) return e;
    e.shown = true;
    e.listIndex = static_cast<int>(shownBodies_.size());
    shownBodies_.push_back(&e);
    // A body shown again starts at rest: what was set while it was hidden is gone.
    e.rb->setLinearVelocity(btVector3(0, 0, 0));
    e.rb->setAngularVelocity(btVector3(0, 0, 0));
    e.rb->clearForces();
    e.shapeDirty = true;
    pending_ = true;
    // Colliders already shown below it may have to join it.
    MarkSubtreeDirty(b.gameObject());
    return e;
}

void PhysicsScene::BodyHidden(RigidBody& b) {
    BodyEntry* e = b.entry_;
    if (!e || !e->shown) return;
    e->shown = false;
    SwapRemove(shownBodies_, *e);
    RemoveBody(*e);
    // Its colliders leave it; those still shown find their place at the next build.
    while (!e->members.empty()) {
        ColliderEntry& c = *e->members.back();
        Detach(c, true);
        if (c.shown) MarkDirty(c);
    }
    while (!e->followers.empty()) {
        ColliderEntry& c = *e->followers.back();
        Detach(c, true);
        if (c.shown) MarkDirty(c);
    }
}

void PhysicsScene::BodyDestroyed(RigidBody& b) {
    BodyEntry* e = b.entry_;
    if (!e) return;
    BodyHidden(b);
    const uint32_t slot = e->slot;
    b.entry_ = nullptr;
    bodySlots_[slot].reset();
    freeBodySlots_.push_back(slot);
}

void PhysicsScene::BodySettingsChanged(BodyEntry& b) {
    // Kinematic and dynamic bodies sit in different lists of the library's world.
    const bool wasInWorld = b.inWorld;
    RemoveBody(b);
    ApplyBodySettings(b);
    if (wasInWorld) AddBody(b);
}

BodyEntry* PhysicsScene::FindBody(Collider& c) {
    for (GameObject* o = &c.gameObject(); o; o = o->parent()) {
        RigidBody* rb = o->GetComponent<RigidBody>();
        if (!rb || !rb->isActiveAndEnabled()) continue;
        if (rb->entry_ && rb->entry_->shown) return rb->entry_;
        // Shown in this same activation; its own show callback is still to come.
        return &BodyShown(*rb);
    }
    return nullptr;
}

// ---- building ----

void PhysicsScene::Flush() {
    while (pending_) {
        pending_ = false;
        // By index: finding a body may show it, which marks more colliders.
        for (size_t i = 0; i < dirty_.size(); ++i) {
            ColliderEntry& c = *dirty_[i];
            c.dirty = false;
            if (c.shown) Evaluate(c);
        }
        dirty_.clear();
        for (BodyEntry* b : shownBodies_)
            if (b->shapeDirty) RebuildBody(*b);
    }
}

void PhysicsScene::Evaluate(ColliderEntry& e) {
    Collider& c = *e.component;
    Mode want;
    BodyEntry* body = nullptr;
    if (IsEffectsTag(c.gameObject().tag())) {
        want = Mode::Off;
    } else {
        body = FindBody(c);
        want = body ? (c.isTrigger ? Mode::Follower : Mode::Member) : Mode::Static;
    }
    if (e.mode != want || e.body != body || e.builtTrigger != c.isTrigger) {
        Detach(e, true);
        Attach(e, want, body);
        return;
    }
    // The same place: only the shape may have changed.
    if (c.center == e.builtCenter && c.WorldShape(AbsScale(c.transform())) == e.builtShape) return;
    switch (e.mode) {
        case Mode::None: break;
        case Mode::Off: BuildShape(e); break;
        case Mode::Static:
        case Mode::Follower:
            RemoveOwnObject(e);
            BuildShape(e);
            if (e.body) ComputeLocalFrame(e, *e.body);
            e.object->setCollisionShape(e.shape.get());
            PlaceOwnObject(e);
            AddOwnObject(e);
            break;
        case Mode::Member:
            // The body must let go of the old shape before it is freed.
            RemoveBody(*e.body);
            e.body->compound->removeChildShape(e.shape.get());
            e.body->rb->setCollisionShape(e.body->compound.get());
            e.body->shapeDirty = true;
            pending_ = true;
            BuildShape(e);
            ComputeLocalFrame(e, *e.body);
            break;
    }
}

void PhysicsScene::BuildShape(ColliderEntry& e) {
    Collider& c = *e.component;
    e.builtShape = c.WorldShape(AbsScale(c.transform()));
    e.builtUnscaled = c.WorldShape(glm::vec3(1.0f));
    e.builtCenter = c.center;
    e.shape = MakeShape(e.builtShape);
}

void PhysicsScene::Attach(ColliderEntry& e, Mode mode, BodyEntry* body) {
    Collider& c = *e.component;
    e.mode = mode;
    e.body = body;
    e.builtTrigger = c.isTrigger;
    if (!e.shape || c.center != e.builtCenter || c.WorldShape(AbsScale(c.transform())) != e.builtShape) BuildShape(e);
    switch (mode) {
        case Mode::None:
        case Mode::Off: return;
        case Mode::Member:
            ComputeLocalFrame(e, *body);
            body->members.push_back(&e);
            RemoveBody(*body);
            body->shapeDirty = true;
            pending_ = true;
            return;
        case Mode::Static:
        case Mode::Follower: break;
    }
    if (!e.object) {
        e.object = std::make_unique<btCollisionObject>();
        e.object->setUserPointer(&e);
        e.object->setUserIndex(kColliderObject);
    }
    e.object->setCollisionShape(e.shape.get());
    int flags = e.object->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= mode == Mode::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.object->setCollisionFlags(flags);
    if (mode == Mode::Static) {
        // Static objects never wake each other: only bodies and riding triggers start pairs.
        e.object->forceActivationState(ISLAND_SLEEPING);
    } else {
        e.object->forceActivationState(DISABLE_DEACTIVATION);
        ComputeLocalFrame(e, *body);
        // A trigger riding on a body does not meet that body or the body's other triggers.
        e.object->setIgnoreCollisionCheck(body->rb.get(), true);
        for (ColliderEntry* f : body->followers) e.object->setIgnoreCollisionCheck(f->object.get(), true);
        body->followers.push_back(&e);
    }
    PlaceOwnObject(e);
    AddOwnObject(e);
}

void PhysicsScene::Detach(ColliderEntry& e, bool ownSideHearsEnds) {
    switch (e.mode) {
        case Mode::None:
        case Mode::Off: break;
        case Mode::Static: RemoveOwnObject(e); break;
        case Mode::Follower: {
            RemoveOwnObject(e);
            BodyEntry& b = *e.body;
            std::erase(b.followers, &e);
            e.object->setIgnoreCollisionCheck(b.rb.get(), false);
            for (ColliderEntry* f : b.followers) {
                e.object->setIgnoreCollisionCheck(f->object.get(), false);
                f->object->setIgnoreCollisionCheck(e.object.get(), false);
            }
            break;
        }
        case Mode::Member: {
            BodyEntry& b = *e.body;
            std::erase(b.members, &e);
            // Out of the world until rebuilt, so nothing meets a shape that may be freed.
            RemoveBody(b);
            b.compound->removeChildShape(e.shape.get());
            b.rb->setCollisionShape(b.compound.get());
            b.shapeDirty = true;
            pending_ = true;
            break;
        }
    }
    if (e.mode != Mode::None && e.mode != Mode::Off) tracker_.Forget(e.slot, ownSideHearsEnds);
    e.mode = Mode::None;
    e.body = nullptr;
}

void PhysicsScene::ComputeLocalFrame(ColliderEntry& e, const BodyEntry& body) {
    const Collider& c = *e.component;
    const Transform& ct = c.transform();
    const Transform& bt = body.component->transform();
    const glm::quat toBody = glm::inverse(bt.rotation());
    e.localPosition = toBody * (ct.TransformPoint(c.center) - bt.position());
    e.localRotation = glm::normalize(toBody * ct.rotation());
    e.placement = RelativePlacement(e, body);
}

glm::mat4 PhysicsScene::RelativePlacement(const ColliderEntry& e, const BodyEntry& body) const {
    glm::mat4 m(1.0f);
    const GameObject* bodyObject = &body.component->gameObject();
    for (const GameObject* o = &e.component->gameObject(); o && o != bodyObject; o = o->parent())
        m = o->transform().localMatrix() * m;
    return m;
}

void PhysicsScene::PlaceOwnObject(ColliderEntry& e) {
    const Collider& c = *e.component;
    btTransform t;
    if (e.body) {
        const Transform& bt = e.body->component->transform();
        t = Compose(bt.position(), bt.rotation(), e.localPosition, e.localRotation);
    } else {
        const Transform& ct = c.transform();
        e.placement = ct.localToWorld();
        t = ToBt(glm::vec3(e.placement * glm::vec4(c.center, 1.0f)), ct.rotation());
    }
    e.object->setWorldTransform(t);
    e.object->setInterpolationWorldTransform(t);
    if (e.object->getBroadphaseHandle()) dynamics_->updateSingleAabb(e.object.get());
}

void PhysicsScene::AddOwnObject(ColliderEntry& e) {
    if (e.object->getBroadphaseHandle()) return;
    e.layer = e.component->gameObject().layer();
    dynamics_->addCollisionObject(e.object.get(), Group(e.layer), Mask(e.layer));
}

void PhysicsScene::RemoveOwnObject(ColliderEntry& e) {
    if (e.object && e.object->getBroadphaseHandle()) dynamics_->removeCollisionObject(e.object.get());
}

void PhysicsScene::RebuildBody(BodyEntry& b) {
    RemoveBody(b);
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    btCollisionShape* shape = b.compound.get();
    if (b.members.size() == 1) {
        // A lone collider is the body's shape itself (continuous collision needs a convex
        // shape); the body's frame is the collider's.
        const ColliderEntry& m = *b.members.front();
        shape = m.shape.get();
        b.offsetPosition = m.localPosition;
        b.offsetRotation = m.localRotation;
    } else {
        for (const ColliderEntry* m : b.members)
            b.compound->addChildShape(ToBt(m->localPosition, m->localRotation), m->shape.get());
        b.compound->recalculateLocalAabb();
        b.offsetPosition = glm::vec3(0);
        b.offsetRotation = glm::quat(1, 0, 0, 0);
    }
    b.rb->setCollisionShape(shape);
    ApplyBodySettings(b);

    const Transform& t = b.component->transform();
    b.syncedPosition = t.position();
    b.syncedRotation = t.rotation();
    const btTransform frame = Compose(b.syncedPosition, b.syncedRotation, b.offsetPosition, b.offsetRotation);
    b.motion->target = frame;
    b.rb->setWorldTransform(frame);
    b.rb->setInterpolationWorldTransform(frame);
    b.rb->updateInertiaTensor();
    b.shapeDirty = false;
    AddBody(b);
}

void PhysicsScene::AddBody(BodyEntry& b) {
    if (b.inWorld) return;
    b.layer = b.component->gameObject().layer();
    dynamics_->addRigidBody(b.rb.get(), Group(b.layer), Mask(b.layer));
    b.inWorld = true;
    ApplyGravity(b);  // adding a body gives it the world's gravity unless told otherwise
}

void PhysicsScene::RemoveBody(BodyEntry& b) {
    if (!b.inWorld) return;
    dynamics_->removeRigidBody(b.rb.get());
    b.inWorld = false;
}

void PhysicsScene::ApplyBodySettings(BodyEntry& b) {
    const RigidBody& r = *b.component;
    btRigidBody& rb = *b.rb;
    const int flags = rb.getCollisionFlags();
    const bool wasKinematic = (flags & btCollisionObject::CF_KINEMATIC_OBJECT) != 0;
    if (r.isKinematic_) {
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rb.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        const float mass = std::max(r.mass_, 1e-4f);
        btVector3 inertia(0, 0, 0);
        rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
        rb.setMassProps(mass, inertia);
        if (wasKinematic) {
            // The library works out a kinematic body's velocity from its moves; a body let go
            // starts at rest.
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    rb.updateInertiaTensor();
    rb.setAngularFactor(r.freezeRotation_ ? 0.0f : 1.0f);
    if (r.freezeRotation_) rb.setAngularVelocity(btVector3(0, 0, 0));
    if (r.continuous_ && b.members.size() == 1) {
        const float reach = 0.5f * std::max(InscribedRadius(b.members.front()->builtShape), kSmallest);
        rb.setCcdMotionThreshold(reach);
        rb.setCcdSweptSphereRadius(reach);
    } else {
        rb.setCcdMotionThreshold(0);
        rb.setCcdSweptSphereRadius(0);
    }
    ApplyGravity(b);
}

void PhysicsScene::ApplyGravity(BodyEntry& b) {
    const RigidBody& r = *b.component;
    btRigidBody& rb = *b.rb;
    if (r.useGravity_ && !r.isKinematic_) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(gravity_));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsScene::SetGravity(const glm::vec3& g) {
    gravity_ = g;
    dynamics_->setGravity(ToBt(g));
    for (BodyEntry* b : shownBodies_) ApplyGravity(*b);
}

// ---- the step ----

void PhysicsScene::Step(float stepSeconds) {
    PickUpChanges();
    Flush();
    SyncBeforeStep(stepSeconds);
    // Exactly one fixed step: the library clears forces after every call and applies them on
    // every sub-step, so a force added once acts over exactly one step.
    dynamics_->stepSimulation(stepSeconds, 0);
    SyncAfterStep();
    GatherTouching();
    PhysicsDispatch::Deliver(tracker_.events(), *this);
}

void PhysicsScene::PickUpChanges() {
    for (ColliderEntry* e : shownColliders_) {
        Collider& c = *e->component;
        GameObject& o = c.gameObject();
        const bool fx = IsEffectsTag(o.tag());
        if (fx != (e->mode == Mode::Off) || c.isTrigger != e->builtTrigger || c.center != e->builtCenter ||
            c.WorldShape(glm::vec3(1.0f)) != e->builtUnscaled) {
            MarkDirty(*e);
            continue;
        }
        switch (e->mode) {
            case Mode::None:
            case Mode::Off: break;
            case Mode::Static: {
                if (o.layer() != e->layer) {
                    RemoveOwnObject(*e);
                    AddOwnObject(*e);
                }
                // Moved in code, or a parent moved: teleport it (resized: rebuild it).
                if (o.transform().localToWorld() == e->placement) break;
                if (c.WorldShape(AbsScale(o.transform())) != e->builtShape)
                    MarkDirty(*e);
                else
                    PlaceOwnObject(*e);
                break;
            }
            case Mode::Follower:
            case Mode::Member: {
                if (e->mode == Mode::Follower && o.layer() != e->layer) {
                    RemoveOwnObject(*e);
                    AddOwnObject(*e);
                }
                if (&o == &e->body->component->gameObject()) break;
                if (RelativePlacement(*e, *e->body) == e->placement) break;
                // A child moved on its body.
                if (c.WorldShape(AbsScale(o.transform())) != e->builtShape) {
                    MarkDirty(*e);
                    break;
                }
                ComputeLocalFrame(*e, *e->body);
                if (e->mode == Mode::Member) {
                    RemoveBody(*e->body);
                    e->body->shapeDirty = true;
                    pending_ = true;
                }
                break;
            }
        }
    }
    for (BodyEntry* b : shownBodies_) {
        // Layers change at run time (a bullet taken from a pool gets its side's layer).
        if (b->inWorld && b->component->gameObject().layer() != b->layer) {
            RemoveBody(*b);
            AddBody(*b);
        }
    }
}

void PhysicsScene::SyncBeforeStep(float stepSeconds) {
    for (BodyEntry* b : shownBodies_) {
        if (!b->inWorld) continue;
        const RigidBody& r = *b->component;
        const Transform& t = r.transform();
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        btRigidBody& rb = *b->rb;
        if (r.isKinematic_) {
            // Kinematic bodies follow their transforms; the library derives their velocity
            // from the move, so what they push is pushed properly.
            b->motion->target = Compose(p, q, b->offsetPosition, b->offsetRotation);
            b->syncedPosition = p;
            b->syncedRotation = q;
            continue;
        }
        if (p != b->syncedPosition || q != b->syncedRotation) {
            rb.setCenterOfMassTransform(Compose(p, q, b->offsetPosition, b->offsetRotation));
            dynamics_->updateSingleAabb(&rb);
            b->syncedPosition = p;
            b->syncedRotation = q;
        }
        if (r.drag_ > 0) {
            // Drag acts on the velocity the step's forces and gravity give: the library adds
            // a * step during the step, so v' = (v + a * step) * d - a * step now.
            const btVector3 a = rb.getTotalForce() * rb.getInvMass() + rb.getGravity();
            const float d = 1.0f / (1.0f + r.drag_ * stepSeconds);
            rb.setLinearVelocity((rb.getLinearVelocity() + a * stepSeconds) * d - a * stepSeconds);
        }
        if (r.angularDrag_ > 0)
            rb.setAngularVelocity(rb.getAngularVelocity() * (1.0f / (1.0f + r.angularDrag_ * stepSeconds)));
    }
    // Triggers riding on bodies go where their bodies start the step.
    for (BodyEntry* b : shownBodies_)
        for (ColliderEntry* f : b->followers) PlaceOwnObject(*f);
}

void PhysicsScene::SyncAfterStep() {
    for (BodyEntry* b : shownBodies_) {
        const RigidBody& r = *b->component;
        if (!b->inWorld || r.isKinematic_) continue;
        const btTransform& frame = b->rb->getWorldTransform();
        const glm::quat q = glm::normalize(ToGlm(frame.getRotation()) * glm::inverse(b->offsetRotation));
        const glm::vec3 p = ToGlm(frame.getOrigin()) - q * b->offsetPosition;
        Transform& t = b->component->transform();
        t.SetPosition(p);
        if (!r.freezeRotation_) t.SetRotation(q);
        // What the transform reads back, so the next comparison sees only moves made in code.
        b->syncedPosition = t.position();
        b->syncedRotation = t.rotation();
    }
}

ContactSide PhysicsScene::SideOf(const ColliderEntry& c) const {
    ContactSide s;
    s.collider = c.slot;
    s.registration = colliderSlots_[c.slot].registration;
    GameObject& carrier = c.component->gameObject();
    s.colliderObject = &carrier;
    s.colliderLayer = carrier.layer();
    if (c.body) {
        GameObject& bodyObject = c.body->component->gameObject();
        s.bodyObject = &bodyObject;
        s.bodyLayer = bodyObject.layer();
    }
    return s;
}

void PhysicsScene::GatherTouching() {
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btManifoldPoint* first = nullptr;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            if (m->getContactPoint(k).getDistance() <= kTouchDistance) {
                first = &m->getContactPoint(k);
                break;
            }
        }
        if (!first) continue;
        ColliderEntry* a = ColliderOf(m->getBody0(), first->m_index0);
        ColliderEntry* b = ColliderOf(m->getBody1(), first->m_index1);
        if (!a || !b || a == b) continue;
        tracker_.Touching(SideOf(*a), SideOf(*b), ToGlm(first->getPositionWorldOnB()), ToGlm(first->m_normalWorldOnB),
                          a->builtTrigger || b->builtTrigger);
    }
    tracker_.Finish();
}

bool PhysicsScene::Listening(const ContactSide& side) const {
    if (side.collider >= colliderSlots_.size()) return false;
    const ColliderSlot& slot = colliderSlots_[side.collider];
    return slot.entry && slot.entry->shown && slot.registration == side.registration;
}

// ---- lookups for queries ----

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

bool PhysicsScene::Visible(const ColliderEntry& c, uint32_t layerMask, const GameObject* ignore) {
    if (c.mode != Mode::Static && c.mode != Mode::Member) return false;
    if (c.builtTrigger) return false;
    const GameObject& o = c.component->gameObject();
    if (!(layerMask & LayerBit(o.layer()))) return false;
    return !ignore || !o.IsChildOf(*ignore);
}

}  // namespace engine
