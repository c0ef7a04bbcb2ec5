// The camera behind the character, and the bar and sign over its head turned to it.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/player/MoveController.h"
#include "game/player/MoveControllerParts.h"

namespace game {

using namespace move_parts;

namespace {
// Spherical interpolation of two vectors: the direction turns, the length eases.
glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    // Holding the weight to 0..1 means a large speed * t lands on b instead of swinging past it.
    t = Clamp01(t);
    const float la = glm::length(a), lb = glm::length(b);
    // A vector of almost no length has no direction to turn, and dividing by that length would
    // spoil the result.
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    const glm::vec3 na = a / la, nb = b / lb;
    // Rounding can push the dot product just past 1, where acos gives NaN.
    const float cosine = glm::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    glm::vec3 dir;
    // Nearly parallel: sin(angle) nears 0, so the general weights below would divide by almost
    // nothing.
    if (angle < 1e-4f) {
        dir = Normalized(Lerp(na, nb, t));
    } else if (angle > 3.14159f - 1e-4f) {
        // Opposite vectors fix no plane to turn in, so any axis across na will do; the second
        // cross covers an upright na.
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

void MoveController::StepCamera(float t) {
    engine::GameObject* cam = camera.get();
    if (!cam) return;
    engine::Transform& camT = cam->transform();
    const glm::vec3 camPos = camT.position();
    if (engine::GameObject* bar = HpBg.get()) bar->transform().LookAt(camPos);
    if (engine::GameObject* sign = NoAmmun.get()) {
        sign->transform().LookAt(camPos);
        const glm::vec3 e = sign->transform().eulerAngles();
        // Yaw plus 180 with the pitch negated exactly reverses the direction LookAt gave.
        sign->transform().SetEulerAngles({-e.x, e.y + 180, e.z});
    }
    // Three quarters of his growth goes into the distance: at scale 2 the goal is 20 * 1.75 = 35.
    camDist = Lerp(camDist, cameraDistance * ((transform().localScale().x - 1) * 0.75f + 1), t);
    const glm::vec3 self = transform().position();
    glm::vec3 focus = self;
    float speed = 5;
    if (engine::GameObject* target = aim.get(); target && !move) {
        focus = self + (target->transform().position() - self) / 2.0f;
        speed = 1;
    }
    focus.x = glm::clamp(focus.x, -10.0f, 10.0f);
    if (focus.z <= 0) focus.z = 0;
    focus.y = 4;
    // The forward used here is the one before this step's turn, which follows on the next line.
    camT.SetPosition(Lerp(camPos, focus - camT.forward() * camDist, speed * t));
    camT.SetEulerAngles(Slerp(camT.eulerAngles(), setCameraAngle, speed * t));
}

}  // namespace game
