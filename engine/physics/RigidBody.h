#pragma once
// A body the physics moves: gravity, velocity, forces, contacts. The colliders on its object
// and on its descendants (unless a nearer body sits between) make its shape.
//
// A body takes part while it is shown; a hidden body is out of the world and keeps nothing, so
// a velocity set or a force added while hidden is lost and a body shown again starts at rest.
// A kinematic body follows its transform (moved by code or an agent) and pushes dynamic bodies;
// its velocity reads zero. Code that moves a dynamic body's object teleports the body before the
// next step, keeping its velocity.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

struct BodyEntry;
class PhysicsScene;

enum class ForceMode {
    Force,    // applied over the next step only: velocity += force / mass * step
    Impulse,  // at once: velocity += force / mass
};

class RigidBody : public Component {
public:
    using ForceMode = engine::ForceMode;

    ~RigidBody() override;

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);
    // Setting a velocity and adding a force in the same frame gives both.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);
    float mass() const { return mass_; }
    void SetMass(float mass);
    // Slows the body like v *= 1 / (1 + drag * step) each step (angular drag likewise).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // Continuous collision for fast bodies with one collider: they stop at thin walls instead
    // of passing through (the contact is reported a step later).
    bool continuous() const { return continuous_; }
    void SetContinuous(bool on);

    // Where the physics has the body's object (its transform once the step is synced back).
    glm::vec3 position() const;

protected:
    void OnShow() override;
    void OnHide() override;

private:
    friend class PhysicsScene;
    static const bool registered_;

    // The live record, with every change since shown built; null when the body is hidden or
    // the world has no physics.
    BodyEntry* Live() const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    bool continuous_ = false;
    BodyEntry* entry_ = nullptr;
    // The scene while the record is shown, else null: the body's calls ask it, not the record.
    PhysicsScene* shownIn_ = nullptr;
};

}  // namespace engine
