// Changes made in code reach the library through marks instead of a comparison of every record
// each step. The scene watches the transform of every object that carries a collider or body,
// and of every ancestor of one, so a move anywhere above a collider reaches it; a changed object
// waits in a list (by generation-checked handle, so a destroyed one is skipped) until the step,
// which then looks only at the records on and below it: teleports what moved, rebuilds what
// was resized or became an effect, re-files what changed layer. Watching is never undone while
// an object lives: one that no longer carries anything costs a look when it moves, no more.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SceneParts.h"

namespace engine {

using bullet::ToGlm;
using Mode = ColliderEntry::Mode;
using namespace scene_parts;

// ---- marks ----

void PhysicsScene::Watch(GameObject& o) {
    // Room for the layer its parts may be filed under, made while it is shown, not when a body
    // it joins first meets a ray (a pooled bullet's parts join it in play).
    const uint32_t index = o.handle().index;
    if (filedLayerOf_.size() <= index) filedLayerOf_.resize(2 * static_cast<size_t>(index), -1);
    Transform& t = o.transform();
    if (t.watcher() != watchHandle_) {
        t.Watch(watchHandle_);
        NoteWatchedChild(o);
    }
    t.SetWatchBits(t.watchBits() | kCarries);
    WatchAncestors(o);
}

void PhysicsScene::WatchAncestors(GameObject& o) {
    // Watched objects have watched ancestors, so the climb stops at the first one.
    for (GameObject* p = o.parent(); p && p->transform().watcher() != watchHandle_; p = p->parent()) {
        p->transform().Watch(watchHandle_);
        NoteWatchedChild(*p);
    }
}

void PhysicsScene::TransformChanged(Transform& t) {
    GameObject& o = t.gameObject();
    WatchAncestors(o);  // a new parent is watched from now on
    // A layer set in code: the parts on the object are filed under it at once, so the next ray
    // finds them where its mask looks.
    if ((t.watchBits() & kFiledParts) && filedLayerOf_[o.handle().index] != (LayerBit(o.layer()) ? o.layer() : -1))
        RefilePartsOn(o);
    MarkMoved(t);
}

void PhysicsScene::ListWatchedChildren(BodyEntry& b) {
    GameObject& o = b.component->gameObject();
    b.watchedChildren.clear();
    for (size_t i = 0; i < o.childCount(); ++i) {
        GameObject& child = *o.child(i);
        if (child.transform().watcher() == watchHandle_) b.watchedChildren.push_back(child.handle());
    }
}

void PhysicsScene::NoteWatchedChild(GameObject& child) {
    GameObject* p = child.parent();
    if (!p || !(p->transform().watchBits() & kCarriesBody)) return;
    auto* body = p->GetComponent<RigidBody>();
    if (!body || !body->entry_) return;
    std::vector<Handle>& list = body->entry_->watchedChildren;
    if (std::find(list.begin(), list.end(), child.handle()) == list.end()) list.push_back(child.handle());
}

void PhysicsScene::MarkMoved(Transform& t) {
    const uint8_t bits = t.watchBits();
    if (bits & kMarked) return;
    t.SetWatchBits(bits | kMarked);
    // Without steps (a paused game) the list would keep objects destroyed since they were
    // marked; those go before it grows, so it holds at most the live watched objects.
    if (moved_.size() == moved_.capacity())
        std::erase_if(moved_, [](Handle h) { return !HandleTable<GameObject>::Resolve(h); });
    moved_.push_back(t.gameObject().handle());
}

void PhysicsScene::MarkBody(BodyEntry& b) {
    if (b.marked) return;
    b.marked = true;
    markedBodies_.push_back(&b);
}

// ---- before the step: what was marked ----

void PhysicsScene::SyncMarked() {
    // Every listed object is noted on the body it may have been moved under before any is
    // looked at, so each body's list of watched children is whole while the checks run.
    for (size_t i = 0; i < moved_.size(); ++i) {
        GameObject* o = HandleTable<GameObject>::Resolve(moved_[i]);
        if (!o) continue;  // destroyed since
        Transform& t = o->transform();
        t.SetWatchBits(t.watchBits() & ~kMarked);
        NoteWatchedChild(*o);
    }
    for (size_t i = 0; i < moved_.size(); ++i) {
        GameObject* o = HandleTable<GameObject>::Resolve(moved_[i]);
        // A hidden object's records are out of the world and rebuilt in full when shown.
        if (o && o->activeInHierarchy()) CheckBelow(*o);
    }
    moved_.clear();
}

void PhysicsScene::CheckBelow(GameObject& o) {
    const Transform& t = o.transform();
    if (t.watcher() != watchHandle_) return;  // nothing of ours on or below it
    const BodyEntry* body = (t.watchBits() & kCarries) ? CheckEntriesOn(o) : nullptr;
    // A body lists its watched children: one with none (an enemy) has nothing of ours below.
    if (body && body->watchedChildren.empty()) return;
    for (size_t i = 0; i < o.childCount(); ++i) {
        GameObject& child = *o.child(i);
        if (child.activeInHierarchy()) CheckBelow(child);
    }
}

const BodyEntry* PhysicsScene::CheckEntriesOn(GameObject& o) {
    const BodyEntry* body = nullptr;
    bool bodyMet = false;  // the object's first body is the one its children are noted on
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component* component = o.component(i);
        if (auto* c = dynamic_cast<Collider*>(component)) {
            if (c->entry_ && c->entry_->shown) CheckCollider(*c->entry_);
        } else if (auto* b = dynamic_cast<RigidBody*>(component)) {
            const bool first = !bodyMet;
            bodyMet = true;
            if (!b->entry_ || !b->entry_->shown) continue;
            CheckBody(*b->entry_);
            if (first) body = b->entry_;
        }
    }
    return body;
}

void PhysicsScene::CheckCollider(ColliderEntry& e) {
    Collider& c = *e.component;
    GameObject& o = c.gameObject();
    // A tag set in code may have made it an effect, or made an effect take part again (its
    // own values, set through its setters, are rebuilt on their own mark).
    if (IsEffectsTag(o.tag()) != (e.mode == Mode::Off)) {
        MarkDirty(e);
        return;
    }
    switch (e.mode) {
        case Mode::None:
        case Mode::Off: break;
        case Mode::Static: {
            if (o.layer() != e.layer) {
                RemoveOwnObject(e);
                AddOwnObject(e);
            }
            // Moved in code, or a parent moved: teleport it (resized: rebuild it).
            if (o.transform().localToWorld() == e.placement) break;
            if (c.WorldShape(AbsScale(o.transform())) != e.builtShape)
                MarkDirty(e);
            else
                PlaceOwnObject(e);
            break;
        }
        case Mode::Follower:
        case Mode::Member: {
            if (e.mode == Mode::Follower && o.layer() != e.layer) {
                RemoveOwnObject(e);
                AddOwnObject(e);
            }
            if (&o == &e.body->component->gameObject()) break;
            if (RelativePlacement(e, *e.body) == e.placement) break;
            // A child moved on its body.
            if (c.WorldShape(AbsScale(o.transform())) != e.builtShape) {
                MarkDirty(e);
                break;
            }
            ComputeLocalFrame(e, *e.body);
            if (e.mode == Mode::Member) {
                RemoveBody(*e.body);
                e.body->shapeDirty = true;
                pending_ = true;
            }
            break;
        }
    }
}

void PhysicsScene::CheckBody(BodyEntry& b) {
    // Layers change at run time (a bullet taken from a pool gets its side's layer).
    if (b.inWorld && b.component->gameObject().layer() != b.layer) {
        RemoveBody(b);
        AddBody(b);
    }
    MarkBody(b);  // synced after the build, once its shape is settled
}

void PhysicsScene::SyncMarkedBodies() {
    for (BodyEntry* b : markedBodies_) {
        b->marked = false;
        if (!b->shown || !b->inWorld) continue;
        const RigidBody& r = *b->component;
        const Transform& t = r.transform();
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        if (r.isKinematic_) {
            // Kinematic bodies follow their transforms; the library derives their velocity
            // from the move, so what they push is pushed properly.
            b->motion->target = Compose(p, q, b->offsetPosition, b->offsetRotation);
        } else if (p != b->syncedPosition || q != b->syncedRotation) {
            btRigidBody& rb = *b->rb;
            rb.setCenterOfMassTransform(Compose(p, q, b->offsetPosition, b->offsetRotation));
            dynamics_->updateSingleAabb(&rb);
        }
        b->syncedPosition = p;
        b->syncedRotation = q;
    }
    markedBodies_.clear();
}

void PhysicsScene::SyncBeforeStep(float stepSeconds) {
    SyncMarkedBodies();
    for (size_t i = 0; i < shownBodies_.size(); ++i) {
        if (!(shownBodyWalks_[i] & kStepped)) continue;
        BodyEntry* b = shownBodies_[i];
        btRigidBody& rb = *b->rb;
        if (b->drag > 0) {
            // Drag acts on the velocity the step's forces and gravity give: the library adds
            // a * step during the step, so v' = (v + a * step) * d - a * step now.
            const btVector3 a = rb.getTotalForce() * rb.getInvMass() + rb.getGravity();
            const float d = 1.0f / (1.0f + b->drag * stepSeconds);
            rb.setLinearVelocity((rb.getLinearVelocity() + a * stepSeconds) * d - a * stepSeconds);
        }
        if (b->angularDrag > 0)
            rb.setAngularVelocity(rb.getAngularVelocity() * (1.0f / (1.0f + b->angularDrag * stepSeconds)));
    }
    // Triggers riding on bodies go where their bodies start the step.
    for (size_t i = 0; i < shownBodies_.size(); ++i) {
        if (!(shownBodyWalks_[i] & kCarriesTriggers)) continue;
        for (ColliderEntry* f : shownBodies_[i]->followers) PlaceOwnObject(*f);
    }
}

// ---- after the step ----

void PhysicsScene::SyncAfterStep() {
    for (size_t i = 0; i < shownBodies_.size(); ++i) {
        if (!(shownBodyWalks_[i] & kStepped)) continue;
        BodyEntry* b = shownBodies_[i];
        const btTransform& frame = b->rb->getWorldTransform();
        const glm::quat q = glm::normalize(ToGlm(frame.getRotation()) * glm::inverse(b->offsetRotation));
        const glm::vec3 p = ToGlm(frame.getOrigin()) - q * b->offsetPosition;
        // The step moving its own body is no change made in code: not listed. What rides on the
        // body keeps its place on it, but a body nested below is carried along and must follow.
        Transform& t = *b->transform;
        t.SetPositionUntold(p);
        if (!b->freezeRotation) t.SetRotationUntold(q);
        GameObject& o = t.gameObject();
        // Most bodies have no watched child; the others list theirs in the children's order.
        std::vector<Handle>& watched = b->watchedChildren;
        if (!watched.empty()) {
            std::erase_if(watched, [&o](Handle h) {
                const GameObject* child = HandleTable<GameObject>::Resolve(h);
                return !child || child->parent() != &o;
            });
        }
        if (!watched.empty()) {
            for (size_t c = 0; c < o.childCount(); ++c) {
                Transform& child = o.child(c)->transform();
                if (child.watcher() == watchHandle_) MarkMoved(child);
            }
        }
        // What the transform reads back, so a later move made in code is told from this one.
        b->syncedPosition = t.position();
        b->syncedRotation = t.rotation();
    }
}

}  // namespace engine
