/*
 * Eases the camera after the soldier in OnStep and lays a dying shake over it in OnLateFrame. The
 * two share applied_, the offset the camera's position contains at the moment: each takes it off
 * before working from the followed place. ShakeFrom only raises the amplitude, and the next
 * OnLateFrame turns it into movement.
 */
#include "game/player/CameraFollow.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/player/MoveController.h"
#include "game/player/MoveControllerParts.h"

namespace game {

using namespace move_parts;

namespace {
[[maybe_unused]] const bool registered =
    engine::RegisterComponent<CameraFollow>("CameraFollow").Field("target", &CameraFollow::target);

// Spherical interpolation of two vectors: the direction turns, the length eases.
glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    t = Clamp01(t);
    const float la = glm::length(a), lb = glm::length(b);
    // A vector of almost no length has no direction to divide out, so the two are blended
    // directly.
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    const glm::vec3 na = a / la, nb = b / lb;
    const float cosine = glm::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    glm::vec3 dir;
    // Nearly equal directions make sin(angle) almost zero, which the general formula below would
    // divide by.
    if (angle < 1e-4f) {
        dir = Normalized(Lerp(na, nb, t));
    } else if (angle > 3.14159f - 1e-4f) {
        // Opposite directions fix no plane to turn in, so a perpendicular axis is picked; the
        // cross with up vanishes when na is itself vertical, hence the second try.
        glm::vec3 axis = glm::cross(na, glm::vec3(0, 1, 0));
        if (glm::length(axis) < 1e-4f) axis = glm::cross(na, glm::vec3(1, 0, 0));
        dir = glm::angleAxis(angle * t, glm::normalize(axis)) * na;
    } else {
        const float s = std::sin(angle);
        dir = na * (std::sin((1 - t) * angle) / s) + nb * (std::sin(t * angle) / s);
    }
    return dir * Lerp(la, lb, t);
}
}  // namespace

CameraFollow* CameraFollow::instance = nullptr;

void CameraFollow::OnCreate() { instance = this; }

void CameraFollow::OnDestroyed() {
    // A camera created later may already have taken the slot, and then it keeps it.
    if (instance == this) instance = nullptr;
}

void CameraFollow::ShakeFrom(const glm::vec3& at) {
    glm::vec3 centre = transform().position();
    if (MoveController* soldier = Soldier()) centre = soldier->transform().position();
    const float distance = glm::length(at - centre);
    // At 13 metres this is (20 - 13) / (20 - 6) = 0.5, giving an amplitude of 0.125.
    const float nearness = Clamp01((kShakeFar - distance) / (kShakeFar - kShakeNear));
    const float amplitude = kShakeAmplitude * nearness;
    if (amplitude > amplitude_) amplitude_ = amplitude;
}

void CameraFollow::OnLateFrame() {
    if (amplitude_ <= 0 && applied_ == glm::vec3(0)) return;
    engine::Transform& camT = transform();
    const glm::vec3 followed = camT.position() - applied_;
    const float dt = world().time().unscaledDeltaTime;
    // Halving by elapsed time makes the decay independent of the frame rate: from 0.25 it falls
    // under the 0.002 cut-off after about seven half-lives, 0.56 seconds.
    amplitude_ *= std::exp2(-dt / kShakeHalfLife);
    if (amplitude_ < 0.002f) amplitude_ = 0;
    // Two unrelated swings across and up the view: a shake, with no random draw, so a seeded
    // run plays the same with or without it.
    phase_ = amplitude_ > 0 ? phase_ + dt * 70.0f : 0.0f;
    applied_ = amplitude_ * (camT.right() * std::sin(phase_) + camT.up() * std::sin(phase_ * 1.7f + 1.0f));
    camT.SetPosition(followed + applied_);
}

MoveController* CameraFollow::Soldier() const {
    if (engine::GameObject* o = target.get()) return o->GetComponent<MoveController>();
    return GameManager::PlayerController();
}

void CameraFollow::OnStep() {
    MoveController* soldier = Soldier();
    // Leaving here with the offset still on is fine, since OnLateFrame subtracts it too.
    if (!soldier) return;
    const float t = world().time().deltaTime;
    engine::Transform& camT = transform();
    // The follow eases from where it had put the camera, not from the shaken place.
    if (applied_ != glm::vec3(0)) {
        camT.SetPosition(camT.position() - applied_);
        applied_ = glm::vec3(0);
    }
    const engine::Transform& self = soldier->transform();
    // At scale 1 the goal is cameraDistance itself, at scale 2 it is 1.75 times that.
    soldier->camDist = Lerp(soldier->camDist, soldier->cameraDistance * ((self.localScale().x - 1) * 0.75f + 1), t);
    const glm::vec3 at = self.position();
    glm::vec3 focus = at;
    float speed = 5;
    if (engine::GameObject* aim = soldier->aim.get(); aim && !soldier->move) {
        focus = at + (aim->transform().position() - at) / 2.0f;
        speed = 1;
    }
    focus.x = glm::clamp(focus.x, -10.0f, 10.0f);
    if (focus.z <= 0) focus.z = 0;
    focus.y = 4;
    camT.SetPosition(Lerp(camT.position(), focus - camT.forward() * soldier->camDist, speed * t));
    // The three angles are eased as one plain vector, not as a rotation between two orientations.
    camT.SetEulerAngles(Slerp(camT.eulerAngles(), soldier->setCameraAngle, speed * t));
}

}  // namespace game
