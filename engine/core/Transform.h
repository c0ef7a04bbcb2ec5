#pragma once
// Where an object is: local position, rotation and scale relative to its parent. World values
// are derived from the parent chain on demand. Every change bumps `version`, which the physics
// adapter compares to tell a move made in code (a teleport) from its own integration.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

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

private:
    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    uint32_t version_ = 0;
};

// Euler angles in degrees, applied in the order z, x, y (roll, pitch, yaw), as the content
// files write rotations.
glm::quat QuatFromEulerDegrees(const glm::vec3& degrees);
glm::vec3 EulerDegreesFromQuat(const glm::quat& q);

}  // namespace engine
