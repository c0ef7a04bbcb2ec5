#pragma once
// Where an object is: local position, rotation and scale relative to its parent. World values
// are derived from the parent chain on demand. Every change bumps `version` and tells the
// transform's watcher, if it has one (the physics watches the objects that carry or hold its
// colliders and bodies, so a step visits only what changed).
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Handle.h"

namespace engine {

class GameObject;
class Transform;

// Hears of every change to a watched transform: a move, a turn, a new scale, a new parent, and
// its object's layer and tag (but not the watcher's own write-backs, the Untold setters). A
// change above a watched object reaches the watcher only through the watched ancestors, so a
// watcher watches every ancestor of what it cares about.
class TransformWatcher {
public:
    virtual void TransformChanged(Transform& t) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    // The same without telling the watcher: for a watcher writing back what it worked out
    // itself (the physics step moving its bodies), which it need not hear of again.
    void SetPositionUntold(const glm::vec3& world);
    void SetRotationUntold(const glm::quat& world);
    glm::vec3 eulerAngles() const;  // degrees, world
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

    // Turns the object so that its forward axis points at `target` (world), up kept as `up`.
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});
    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }

    uint32_t version() const { return version_; }
    GameObject& gameObject() const { return owner_; }

    // Copies the local values of another transform (used when objects are copied).
    void CopyLocalFrom(const Transform& other);

    // The watcher, by a handle of HandleTable<TransformWatcher>, so one that is gone is never
    // called. `watchBits` are the watcher's own (what it has marked); watching clears them.
    void Watch(Handle watcher) {
        watcher_ = watcher;
        watchBits_ = 0;
    }
    Handle watcher() const { return watcher_; }
    uint8_t watchBits() const { return watchBits_; }
    void SetWatchBits(uint8_t bits) { watchBits_ = bits; }
    // Tells the watcher of a change that is not a move of this transform's own values (its
    // object's parent, layer or tag). Unwatched transforms, most of them, pay one test.
    void Touch() {
        if (watcher_) TellWatcher();
    }

private:
    void TellWatcher();
    void Changed() {
        ++version_;
        Touch();
    }

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    uint32_t version_ = 0;
    Handle watcher_;
    uint8_t watchBits_ = 0;
};

// Euler angles in degrees, applied in the order z, x, y (roll, pitch, yaw), as the content
// files write rotations.
glm::quat QuatFromEulerDegrees(const glm::vec3& degrees);
glm::vec3 EulerDegreesFromQuat(const glm::quat& q);

}  // namespace engine
