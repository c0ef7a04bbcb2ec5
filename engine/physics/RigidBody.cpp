/*
 * Passes a component's settings and motion calls on to its record in the physics scene. Showing
 * and hiding enter and leave the scene; in between, most calls go through Live, which flushes the
 * scene's pending changes before the library body is touched. Settings are stored in their field
 * first, so they are kept even with no live record, while velocities and forces go only to the
 * library body.
 */
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BodyEntry.h"
#include "engine/physics/BodySlab.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

const bool RigidBody::registered_ = RegisterComponent<RigidBody>("RigidBody")
                                        .Field("mass", &RigidBody::mass_)
                                        .Field("drag", &RigidBody::drag_)
                                        .Field("angularDrag", &RigidBody::angularDrag_)
                                        .Field("useGravity", &RigidBody::useGravity_)
                                        .Field("isKinematic", &RigidBody::isKinematic_)
                                        .Field("freezeRotation", &RigidBody::freezeRotation_)
                                        .Field("continuous", &RigidBody::continuous_);

RigidBody::~RigidBody() {
    // The scene is taken from the record, not from world(), so a body without a record has nothing
    // to undo.
    if (entry_) entry_->scene->BodyDestroyed(*this);
}

void RigidBody::OnShow() {
    if (PhysicsWorld* physics = world().physics()) physics->scene().BodyShown(*this);
}

void RigidBody::OnHide() {
    if (entry_) entry_->scene->BodyHidden(*this);
}

BodyEntry* RigidBody::Live() const {
    if (!shownIn_) {
        // A sibling's show callback may call before this body's own has run.
        if (!isActiveAndEnabled() || !gameObject().world()) return nullptr;
        PhysicsWorld* physics = world().physics();
        if (!physics) return nullptr;
        // Live is const for the sake of the readers, yet entering the scene changes the body,
        // hence the cast. shownIn_ is used unchecked below, so BodyShown must have set it.
        physics->scene().BodyShown(*const_cast<RigidBody*>(this));
    }
    shownIn_->Flush();
    return entry_;
}

// The calls below reach the library body beside the record (BodySlab.h) without reading the record.

glm::vec3 RigidBody::velocity() const {
    // Tested before Live, so reading a kinematic body causes no flush.
    if (isKinematic_) return glm::vec3(0);
    BodyEntry* e = Live();
    return e ? ToGlm(BodySlab::LibraryBody(*e).getLinearVelocity()) : glm::vec3(0);
}

void RigidBody::SetVelocity(const glm::vec3& v) {
    if (isKinematic_) return;
    if (BodyEntry* e = Live()) BodySlab::LibraryBody(*e).setLinearVelocity(ToBt(v));
}

glm::vec3 RigidBody::angularVelocity() const {
    if (isKinematic_) return glm::vec3(0);
    BodyEntry* e = Live();
    return e ? ToGlm(BodySlab::LibraryBody(*e).getAngularVelocity()) : glm::vec3(0);
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    // The library would still turn a body with frozen rotation by a velocity set on it.
    if (isKinematic_ || freezeRotation_) return;
    if (BodyEntry* e = Live()) BodySlab::LibraryBody(*e).setAngularVelocity(ToBt(w));
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic_) return;
    BodyEntry* e = Live();
    if (!e) return;
    btRigidBody& rb = BodySlab::LibraryBody(*e);
    // With mass 2 and force 6, an impulse adds 3 to the velocity at once; a force over a 0.02 s
    // step adds 0.06.
    if (mode == ForceMode::Impulse)
        rb.applyCentralImpulse(ToBt(force));
    else
        rb.applyCentralForce(ToBt(force));  // cleared by the library after the next step
}

void RigidBody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (BodyEntry* e = Live()) e->scene->BodySettingsChanged(*e);
}

void RigidBody::SetKinematic(bool on) {
    if (isKinematic_ == on) return;
    // Stored before Live, which may itself show the body and flush, so that work already sees the
    // new value.
    isKinematic_ = on;
    if (BodyEntry* e = Live()) e->scene->BodySettingsChanged(*e);
}

void RigidBody::SetFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (BodyEntry* e = Live()) e->scene->BodySettingsChanged(*e);
}

void RigidBody::SetMass(float mass) {
    mass_ = mass;
    if (BodyEntry* e = Live()) e->scene->BodySettingsChanged(*e);
}

void RigidBody::SetDrag(float drag) {
    drag_ = drag;
    // Drag skips the flush and BodySettingsChanged: the record has its own copy, which must stay
    // equal to the field.
    if (entry_) entry_->drag = drag;
}

void RigidBody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (entry_) entry_->angularDrag = drag;
}

void RigidBody::SetContinuous(bool on) {
    continuous_ = on;
    if (BodyEntry* e = Live()) e->scene->BodySettingsChanged(*e);
}

glm::vec3 RigidBody::position() const {
    const BodyEntry* e = Live();
    if (!e || !e->inWorld) return transform().position();
    const btTransform& frame = e->rb->getWorldTransform();
    // The library frame is the object's pose with the offset applied inside it. Rotation is undone
    // first, because the offset turns with the object. An unrotated frame at (3, 5, 0) with offset
    // (0, 1, 0) and no offset rotation gives (3, 4, 0).
    const glm::quat q = ToGlm(frame.getRotation()) * glm::inverse(e->offsetRotation);
    return ToGlm(frame.getOrigin()) - q * e->offsetPosition;
}

}  // namespace engine
