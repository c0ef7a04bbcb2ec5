// The scene's records of rigid bodies: made once per component and kept while it lives (a
// pooled body shown again reuses its library body), out of the world while hidden, and rebuilt
// whenever the colliders that make its shape change.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BodySlab.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SceneParts.h"

namespace engine {

using bullet::ToBt;
using namespace scene_parts;

namespace {

// The radius of a ball that fits inside the shape: continuous collision sweeps a ball this
// size (half of it, so that a body resting on the floor does not catch on it) whenever the body
// moves further than that in a step.
float InscribedRadius(const ColliderShape& s) {
    if (s.kind == ColliderShape::Kind::Box) return std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
    return s.radius;
}

}  // namespace

BodyEntry::BodyEntry() = default;
BodyEntry::~BodyEntry() = default;

// ---- the slab ----

BodySlab::BodySlab() {
    blocks_.reserve(16);
    free_.reserve(kBlockSlots);
}

BodySlab::~BodySlab() {
    for (uint32_t i = 0; i < made_; ++i)
        if (BodyEntry* e = At(i)) Destroy(*e);
}

BodyEntry& BodySlab::Make() {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        if (made_ == blocks_.size() * kBlockSlots) blocks_.push_back(std::make_unique<Block>());
        slot = made_++;
    }
    Slot& s = SlotAt(slot);
    auto* e = new (s.entry) BodyEntry();
    e->slot = slot;
    e->motion = new (s.motion) BodyMotionState();
    // No tree for the parts: bodies have few, and the tree's ray test allocates.
    e->compound = std::make_unique<btCompoundShape>(false, 4);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, e->motion, e->compound.get());
    e->rb = new (s.body) btRigidBody(info);
    s.used = true;
    return *e;
}

void BodySlab::Destroy(BodyEntry& e) {
    const uint32_t slot = e.slot;
    Slot& s = SlotAt(slot);
    e.rb->~btRigidBody();
    e.motion->~BodyMotionState();
    e.~BodyEntry();  // its shape, after the body that used it
    s.used = false;
    free_.push_back(slot);
}

BodyEntry* BodySlab::At(uint32_t slot) const {
    if (slot >= made_) return nullptr;
    Slot& s = SlotAt(slot);
    return s.used ? reinterpret_cast<BodyEntry*>(s.entry) : nullptr;
}

// ---- the records ----

BodyEntry& PhysicsScene::BodyShown(RigidBody& b) {
    if (!b.entry_) {
        BodyEntry& e = bodies_->Make();
        e.component = &b;
        e.carrier = &b.gameObject();
        e.transform = &b.transform();
        e.scene = this;
        e.rb->setUserPointer(&e);
        e.rb->setUserIndex(kBodyObject);
        e.rb->setUserIndex2(0);  // the layers a query may see it on: none until parts join
        e.rb->setUserIndex3(kNoLonePart);
        // A sleeping body ignores velocities set on it and never meets a static trigger.
        e.rb->forceActivationState(DISABLE_DEACTIVATION);
        e.rb->setDamping(0, 0);  // drag is ours: v *= 1 / (1 + drag * step)
        // Room for a body's usual parts now, while its object is made: a pooled bullet is
        // made at the mini level's build but its colliders first join it in play.
        e.members.reserve(4);
        e.followers.reserve(4);
        b.entry_ = &e;
    }
    BodyEntry& e = *b.entry_;
    if (e.shown) return e;
    e.shown = true;
    b.shownIn_ = this;
    e.listIndex = static_cast<int>(shownBodies_.size());
    shownBodies_.push_back(&e);
    shownBodyWalks_.push_back(0);
    NoteWalks(e);
    Watch(b.gameObject());
    Transform& t = b.gameObject().transform();
    t.SetWatchBits(t.watchBits() | kCarriesBody);
    ListWatchedChildren(e);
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
    b.shownIn_ = nullptr;
    shownBodyWalks_[static_cast<size_t>(e->listIndex)] = shownBodyWalks_.back();
    shownBodyWalks_.pop_back();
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
    if (e->marked) std::erase(markedBodies_, e);
    b.entry_ = nullptr;
    bodies_->Destroy(*e);
}

void PhysicsScene::BodySettingsChanged(BodyEntry& b) {
    // Kinematic and dynamic bodies sit in different lists of the library's world.
    const bool wasInWorld = b.inWorld;
    RemoveBody(b);
    ApplyBodySettings(b);
    if (wasInWorld) AddBody(b);
    // A body made kinematic is asked to be where its transform is from the next step on.
    MarkBody(b);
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
    dynamics_->addRigidBody(b.rb, Group(b.layer), Mask(b.layer));
    b.inWorld = true;
    ApplyGravity(b);  // adding a body gives it the world's gravity unless told otherwise
    NoteWalks(b);
}

void PhysicsScene::RemoveBody(BodyEntry& b) {
    if (!b.inWorld) return;
    dynamics_->removeRigidBody(b.rb);
    b.inWorld = false;
    NoteWalks(b);
}

void PhysicsScene::NoteWalks(const BodyEntry& b) {
    if (b.listIndex < 0) return;
    shownBodyWalks_[static_cast<size_t>(b.listIndex)] =
        static_cast<uint8_t>((b.inWorld && !b.kinematic ? kStepped : 0) | (b.followers.empty() ? 0 : kCarriesTriggers));
}

void PhysicsScene::ApplyBodySettings(BodyEntry& b) {
    const RigidBody& r = *b.component;
    btRigidBody& rb = *b.rb;
    const int flags = rb.getCollisionFlags();
    const bool wasKinematic = (flags & btCollisionObject::CF_KINEMATIC_OBJECT) != 0;
    b.kinematic = r.isKinematic_;
    b.freezeRotation = r.freezeRotation_;
    b.drag = r.drag_;
    b.angularDrag = r.angularDrag_;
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
    NoteWalks(b);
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

}  // namespace engine
