// The scene's records of colliders: registered when shown, out of the world at once when
// hidden, and (re)built lazily by Flush into one of the ways a collider takes part: static on
// its own, a part of a body's shape, a trigger riding on a body, or not at all (an effect).
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SceneParts.h"

namespace engine {

using bullet::ToBt;
using Mode = ColliderEntry::Mode;
using namespace scene_parts;

namespace {

// Sizes are raised to at least kSmallest, so a zero size still makes a shape with some volume.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(ToBt(glm::max(s.halfExtents, glm::vec3(kSmallest))));
        case ColliderShape::Kind::Sphere: return std::make_unique<btSphereShape>(std::max(s.radius, kSmallest));
        case ColliderShape::Kind::Capsule: {
            // The library's capsule height is the straight part between the two half spheres.
            const float r = std::max(s.radius, kSmallest);
            // Height 2 and radius 0.5 leave a straight part of 1.
            return std::make_unique<btCapsuleShape>(r, std::max(0.0f, s.height - 2.0f * r));
        }
    }
    return nullptr;
}

}  // namespace

ColliderEntry::ColliderEntry() = default;
ColliderEntry::~ColliderEntry() = default;

// The slot owns the record and the collider holds a plain pointer to it. Freed slots are reused
// before the table grows, so a slot number alone does not identify a collider over time; the
// slot's registration count changes with each show, hide and destroy.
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
    entry->carrier = &c.gameObject();
    entry->scene = this;
    entry->slot = slot;
    c.entry_ = entry.get();
    colliderSlots_[slot].entry = std::move(entry);
    return *c.entry_;
}

void PhysicsScene::MarkDirty(ColliderEntry& c) {
    pending_ = true;
    // The flag keeps a record in the list once, however many setters run before the next build.
    if (c.dirty) return;
    c.dirty = true;
    dirty_.push_back(&c);
}

// Hidden colliders are skipped because showing them marks them anyway.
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
    Watch(c.gameObject());
    MarkDirty(e);
}

// Leaves the world at once, but the record keeps its shape and library object, so a later show can
// reuse them if the measurements still match.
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
    // A record hidden while waiting to be built is still in the list, which would be left with a
    // dangling pointer.
    if (e->dirty) std::erase(dirty_, e);
    RemoveOwnObject(*e);
    // Copied out because the reset below frees the record.
    const uint32_t slot = e->slot;
    c.entry_ = nullptr;
    colliderSlots_[slot].entry.reset();
    ++colliderSlots_[slot].registration;
    freeColliderSlots_.push_back(slot);
}

// Finds the nearest enabled body, as attachedBody does, but returns its record and may register
// the body on the way. A collider can therefore be built before its body's own show callback has
// run.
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

// Works out how the collider should take part now and compares that with how it was built. A
// change of mode, body or trigger flag goes through a full Detach and Attach; a change of size or
// centre alone is rebuilt in place; no change returns early, so a needless mark costs little.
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
            // Taken out of the world first, because BuildShape frees the shape the object still
            // points at.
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
            // A body with a lone collider may be using that shape directly, so it is pointed at
            // its compound before BuildShape frees the old one.
            e.body->rb->setCollisionShape(e.body->compound.get());
            e.body->shapeDirty = true;
            pending_ = true;
            BuildShape(e);
            ComputeLocalFrame(e, *e.body);
            break;
    }
}

// Notes the measurements the shape was made from, for later comparison. The assignment frees the
// previous shape, so nothing in the world may still be using it.
void PhysicsScene::BuildShape(ColliderEntry& e) {
    Collider& c = *e.component;
    e.builtShape = c.WorldShape(AbsScale(c.transform()));
    e.builtCenter = c.center;
    e.shape = MakeShape(e.builtShape);
}

// Expects the record to be detached already, since it overwrites mode and body without undoing the
// old ones. A member only joins its body's list here, and the body's shape is rebuilt later;
// static colliders and followers enter the world before this returns.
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
            FilePart(e);
            NoteParts(*body);
            // The body stays out of the world until its shape is rebuilt with the new member;
            // pending_ asks for that.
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
    e.object->setUserIndex3(PartTag(e.slot, e.builtTrigger));
    e.object->setCollisionShape(e.shape.get());
    // The object is reused across modes, so the old mode's flags are cleared first. A static
    // trigger that becomes a follower loses the static flag, gains the kinematic one and keeps
    // no-contact-response.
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
        // Keeps the trigger active even when what it overlaps is asleep. The state is forced in
        // both branches because Bullet's plain setter does not leave DISABLE_DEACTIVATION.
        e.object->forceActivationState(DISABLE_DEACTIVATION);
        ComputeLocalFrame(e, *body);
        // A trigger riding on a body does not meet that body or the body's other triggers.
        e.object->setIgnoreCollisionCheck(body->rb, true);
        // Runs before this trigger joins the list, so it does not list itself. Only the newcomer
        // records the pair.
        for (ColliderEntry* f : body->followers) e.object->setIgnoreCollisionCheck(f->object.get(), true);
        body->followers.push_back(&e);
        NoteWalks(*body);
    }
    PlaceOwnObject(e);
    AddOwnObject(e);
}

// Undoes Attach for the current mode and leaves the record at None, with its shape and object kept
// for reuse.
void PhysicsScene::Detach(ColliderEntry& e, bool ownSideHearsEnds) {
    switch (e.mode) {
        case Mode::None:
        case Mode::Off: break;
        case Mode::Static: RemoveOwnObject(e); break;
        case Mode::Follower: {
            RemoveOwnObject(e);
            BodyEntry& b = *e.body;
            // Erased first, so the loop below meets just the other followers.
            std::erase(b.followers, &e);
            NoteWalks(b);
            e.object->setIgnoreCollisionCheck(b.rb, false);
            for (ColliderEntry* f : b.followers) {
                e.object->setIgnoreCollisionCheck(f->object.get(), false);
                // Either trigger may hold the ignore entry, depending on which attached later, so
                // both sides are cleared.
                f->object->setIgnoreCollisionCheck(e.object.get(), false);
            }
            break;
        }
        case Mode::Member: {
            BodyEntry& b = *e.body;
            std::erase(b.members, &e);
            UnfilePart(e);
            NoteParts(b);
            // Out of the world until rebuilt, so nothing meets a shape that may be freed.
            RemoveBody(b);
            b.compound->removeChildShape(e.shape.get());
            b.rb->setCollisionShape(b.compound.get());
            b.shapeDirty = true;
            pending_ = true;
            break;
        }
    }
    // Runs before the mode is reset, since the mode tells whether the collider could have had
    // contacts.
    if (e.mode != Mode::None && e.mode != Mode::Off) tracker_.Forget(e.slot, ownSideHearsEnds);
    e.mode = Mode::None;
    e.body = nullptr;
}

// The offset is in world units along the body's axes, with scale already applied. For a body at
// (10, 0, 0) turned 90 degrees about y, a centre at world (10, 0, -2) gives a local position of
// (2, 0, 0).
void PhysicsScene::ComputeLocalFrame(ColliderEntry& e, const BodyEntry& body) {
    const Collider& c = *e.component;
    const Transform& ct = c.transform();
    const Transform& bt = body.component->transform();
    const glm::quat toBody = glm::inverse(bt.rotation());
    e.localPosition = toBody * (ct.TransformPoint(c.center) - bt.position());
    e.localRotation = glm::normalize(toBody * ct.rotation());
    e.placement = RelativePlacement(e, body);
}

// Multiplies local matrices from the collider's object up to, but not including, the body's. A
// collider on the body's own object gets the identity, and moving the body itself does not alter
// the result.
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
        // Kept so that a later difference in the world matrix shows the object was moved.
        e.placement = ct.localToWorld();
        t = ToBt(glm::vec3(e.placement * glm::vec4(c.center, 1.0f)), ct.rotation());
    }
    e.object->setWorldTransform(t);
    e.object->setInterpolationWorldTransform(t);
    // Not in the world yet: adding the object computes its box from the transform just set.
    if (!e.object->getBroadphaseHandle()) return;
    dynamics_->updateSingleAabb(e.object.get());
    if (e.mode == Mode::Static) KeepStaticLeaf(e);
}

void PhysicsScene::AddOwnObject(ColliderEntry& e) {
    if (e.object->getBroadphaseHandle()) return;
    // The group and mask are fixed when the object is added, so the layer they came from is noted
    // beside them.
    e.layer = e.component->gameObject().layer();
    dynamics_->addCollisionObject(e.object.get(), Group(e.layer), Mask(e.layer));
    KeepStaticLeaf(e);
}

void PhysicsScene::RemoveOwnObject(ColliderEntry& e) {
    DropStaticLeaf(e);
    // Members may have no object of their own, and a hidden one's is already out, so calling this
    // twice does no harm.
    if (e.object && e.object->getBroadphaseHandle()) dynamics_->removeCollisionObject(e.object.get());
}

}  // namespace engine
