/*
 * Computes world placement from local values by walking up the parents at each call; nothing is
 * cached, so the cost grows with the depth. The world setters go the other way and turn a world
 * value into one relative to the parent before storing it. Setters end by raising the version and
 * telling the watcher, apart from the Untold pair, which raises the version only.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {

// The rightmost factor acts first. As an example, (0, 90, 0) turns +z onto +x.
glm::quat QuatFromEulerDegrees(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

// Negative angles are moved up by a full turn, so a pitch of -30 comes back as 330.
glm::vec3 EulerDegreesFromQuat(const glm::quat& qIn) {
    // Inverse of yaw * pitch * roll.
    const glm::quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[2][1] = -sin(pitch) (column 2, row 1).
    float sinPitch = -m[2][1];
    // Rounding can push the value just past 1, where asin gives NaN.
    sinPitch = glm::clamp(sinPitch, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    // Beyond a pitch of about 89.2 degrees yaw and roll turn about nearly the same axis and cannot
    // be told apart, so roll is set to 0 and yaw takes the whole turn.
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(pitch, yaw, roll));
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0) deg[i] += 360.0f;
    return deg;
}

void Transform::TellWatcher() {
    if (TransformWatcher* w = HandleTable<TransformWatcher>::Resolve(watcher_)) w->TransformChanged(*this);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Changed();
}
void Transform::SetLocalRotation(const glm::quat& r) {
    localRotation_ = glm::normalize(r);
    Changed();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Changed();
}
glm::vec3 Transform::localEulerAngles() const { return EulerDegreesFromQuat(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEulerDegrees(degrees)); }

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorld() const {
    const GameObject* parent = owner_.parent();
    return parent ? parent->transform().localToWorld() * localMatrix() : localMatrix();
}

// The object's own rotation and scale do not move its origin, so the parent's matrix is enough.
glm::vec3 Transform::position() const {
    const GameObject* parent = owner_.parent();
    return parent ? glm::vec3(parent->transform().localToWorld() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat Transform::rotation() const {
    const GameObject* parent = owner_.parent();
    return parent ? glm::normalize(parent->transform().rotation() * localRotation_) : localRotation_;
}

// Multiplies axis by axis and ignores rotation, so it is only approximate where a rotated object
// sits under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    const GameObject* parent = owner_.parent();
    return parent ? parent->transform().lossyScale() * localScale_ : localScale_;
}

// Ends with Touch rather than Changed, because the Untold setter has already raised the version.
void Transform::SetPosition(const glm::vec3& world) {
    SetPositionUntold(world);
    Touch();
}

void Transform::SetRotation(const glm::quat& world) {
    SetRotationUntold(world);
    Touch();
}

// Goes through the inverse of the parent's matrix, so no ancestor may have a scale of zero on an
// axis.
void Transform::SetPositionUntold(const glm::vec3& world) {
    const GameObject* parent = owner_.parent();
    localPosition_ = parent ? glm::vec3(parent->transform().worldToLocal() * glm::vec4(world, 1.0f)) : world;
    ++version_;
}

void Transform::SetRotationUntold(const glm::quat& world) {
    const GameObject* parent = owner_.parent();
    // With the parent yawed by 90 degrees and a wanted world yaw of 120, the local yaw becomes 30.
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->transform().rotation()) * world : world);
    ++version_;
}

glm::vec3 Transform::eulerAngles() const { return EulerDegreesFromQuat(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEulerDegrees(degrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction, and normalizing it would divide by
    // zero, so the rotation is left alone.
    if (glm::dot(dir, dir) < 1e-12f) return;
    // quatLookAtLH: forward is +z, as the game's objects face.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

void Transform::CopyLocalFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    Changed();
}

}  // namespace engine
