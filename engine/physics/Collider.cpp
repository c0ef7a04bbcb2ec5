/*
 * Passes a collider's show, hide, edit and destroy events on to the physics scene that keeps its
 * record. Until a first show in a world with physics there is no record, so the setters just store
 * values for the first build to read.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/ColliderEntry.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

Collider::~Collider() {
    // The record points back at this component, so it must end first.
    if (entry_) entry_->scene->ColliderDestroyed(*this);
}

void Collider::OnShow() {
    if (PhysicsWorld* physics = world().physics()) physics->scene().ColliderShown(*this);
}

void Collider::OnHide() {
    if (entry_) entry_->scene->ColliderHidden(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    if (entry_) entry_->scene->ColliderChanged(*this);
}

void Collider::SetCenter(const glm::vec3& localCenter) {
    center = localCenter;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (entry_) entry_->scene->ColliderChanged(*this);
}

RigidBody* Collider::attachedBody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        RigidBody* body = o->GetComponent<RigidBody>();
        // A disabled body is passed over.
        if (body && body->isActiveAndEnabled()) return body;
    }
    return nullptr;
}

}  // namespace engine
