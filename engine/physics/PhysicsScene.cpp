// The scene's library world and its step: sync what was marked, build what is waiting, step
// once, write dynamic bodies back, then diff the touching pairs and deliver their events.
#include "engine/physics/PhysicsScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BodySlab.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsDispatch.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SceneParts.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

// A manifold point this close or closer counts as touching; the library keeps points a little
// apart for a while before it drops them.
constexpr float kTouchDistance = 0.001f;

using scene_parts::kNoLonePart;
using scene_parts::PartTag;


}  // namespace

PhysicsScene::PhysicsScene(World& world) : world_(world) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<QueryBroadphase>();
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
    staticTree_ = std::make_unique<btDbvt>();
    for (std::vector<ColliderEntry*>& parts : partsByLayer_) parts.reserve(64);
    // Room for the objects of a busy scene (handle indices are shared by every world).
    filedLayerOf_.assign(size_t{1} << 16, -1);
    listedProxies_.reserve(64);
    settlingStatics_.reserve(256);

    colliderSlots_.reserve(512);
    bodies_ = std::make_unique<BodySlab>();
    shownColliders_.reserve(512);
    shownBodies_.reserve(128);
    shownBodyWalks_.reserve(128);
    dirty_.reserve(256);
    colliderScratch_.reserve(32);
    // Every watched object may change in one step (a level's geometry moved as one).
    moved_.reserve(512);
    markedBodies_.reserve(128);
    watchHandle_ = HandleTable<TransformWatcher>::Issue(this);
}

PhysicsScene::~PhysicsScene() {
    // Watched transforms outliving the scene find no watcher behind their handle.
    HandleTable<TransformWatcher>::Revoke(watchHandle_);
    // The components may outlive the physics (a test tearing down in any order): they forget
    // their records, and nothing is left in the library's world when it goes.
    for (ColliderSlot& slot : colliderSlots_) {
        if (!slot.entry) continue;
        RemoveOwnObject(*slot.entry);
        slot.entry->component->entry_ = nullptr;
    }
    for (uint32_t i = 0; i < bodies_->slotCount(); ++i) {
        BodyEntry* b = bodies_->At(i);
        if (!b) continue;
        RemoveBody(*b);
        b->component->entry_ = nullptr;
        b->component->shownIn_ = nullptr;
    }
    colliderSlots_.clear();
    bodies_.reset();
}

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

void PhysicsScene::Step(float stepSeconds) {
    SyncMarked();
    Flush();
    SyncBeforeStep(stepSeconds);
    // Exactly one fixed step: the library clears forces after every call and applies them on
    // every sub-step, so a force added once acts over exactly one step.
    dynamics_->stepSimulation(stepSeconds, 0);
    SettleStaticLeaves();
    SyncAfterStep();
    GatherTouching();
    PhysicsDispatch::Deliver(tracker_.events(), *this);
}

ContactSide PhysicsScene::SideOf(uint32_t collider) const {
    const ColliderEntry& c = *colliderSlots_[collider].entry;
    ContactSide s;
    s.collider = c.slot;
    s.registration = colliderSlots_[c.slot].registration;
    GameObject& carrier = *c.carrier;
    s.colliderObject = &carrier;
    s.colliderLayer = carrier.layer();
    if (c.body) {
        GameObject& bodyObject = *c.body->carrier;
        s.bodyObject = &bodyObject;
        s.bodyLayer = bodyObject.layer();
    }
    return s;
}

int PhysicsScene::PartOf(const btCollisionObject* object, int childIndex) const {
    // Most objects name their part themselves (SceneParts.h); a body of several parts is asked.
    if (object && object->getUserIndex3() != kNoLonePart) return object->getUserIndex3();
    const ColliderEntry* c = ColliderOf(object, childIndex);
    return c ? PartTag(c->slot, c->builtTrigger) : kNoLonePart;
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
        int a = PartOf(m->getBody0(), first->m_index0), b = PartOf(m->getBody1(), first->m_index1);
        if (a == kNoLonePart || b == kNoLonePart || a >> 1 == b >> 1) continue;
        tracker_.Touching(static_cast<uint32_t>(a) >> 1, static_cast<uint32_t>(b) >> 1,
                          ToGlm(first->getPositionWorldOnB()), ToGlm(first->m_normalWorldOnB), ((a | b) & 1) != 0);
    }
    tracker_.Finish(*this);
}

size_t PhysicsScene::bodySlotCount() const { return bodies_->slotCount(); }
size_t PhysicsScene::bodyBlockCount() const { return bodies_->blockCount(); }

bool PhysicsScene::Listening(const ContactSide& side) const {
    if (side.collider >= colliderSlots_.size()) return false;
    const ColliderSlot& slot = colliderSlots_[side.collider];
    return slot.entry && slot.entry->shown && slot.registration == side.registration;
}

}  // namespace engine
