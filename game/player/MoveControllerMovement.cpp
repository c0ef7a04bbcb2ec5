// The character under the joystick: the push, the run and the slide along a wall.
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameManager.h"
#include "game/player/MoveController.h"
#include "game/player/SoldierNames.h"
#include "game/player/MoveControllerParts.h"
#include "game/ui/GameUIManager.h"

namespace game {

using namespace move_parts;

namespace {
// The angle in degrees between two flat vectors, 0 when either is zero.
float Angle2(glm::vec2 a, glm::vec2 b) {
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    // A zero vector has no angle, and the division below would fail on it.
    if (denom < 1e-15f) return 0;
    return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)));
}
}  // namespace

// Casts a short line from the "Ray" child, or from his own position if that child is gone. The
// axis is a world axis, so his facing does not matter. hitInfo is cleared first and so describes
// the latest probe alone.
bool MoveController::Probe(const glm::vec3& axis) {
    engine::PhysicsWorld* physics = world().physics();
    engine::GameObject* ray = ray_.get();
    if (!physics) return false;
    const glm::vec3 from = ray ? ray->transform().position() : transform().position();
    hitInfo = {};
    return physics->Linecast(from, from + axis * rayDistance, hitInfo,
                             engine::LayerBit(game::Layer::Wall) | engine::LayerBit(game::Layer::AirWall));
}

bool MoveController::PayForward() { return Probe({0, 0, 1}); }

bool MoveController::PayBack() { return Probe({0, 0, -1}); }

bool MoveController::PayLeft() { return Probe({-1, 0, 0}); }

bool MoveController::PayRight() { return Probe({1, 0, 0}); }

// Walls and ramps are counted by the layer they were on when the contact began, which the end
// reports too: a wall or ramp destroyed under him (a mini level torn down) still counts down.
void MoveController::OnContactBegin(const engine::Contact& contact) {
    const int layer = contact.otherLayer;
    if (layer == game::Layer::Wall || layer == game::Layer::AirWall) {
        // Only the newest contact is kept, so with two walls touched StepMove slides along the
        // later one.
        collisionPoint = contact.point - transform().position();
        WallCollision += 1;
        isCollidion = true;
    } else if (layer == game::Layer::Slope) {
        moveSpeed = 130;
        SlocpCollision += 1;
    }
}

void MoveController::OnContactEnd(const engine::Contact& contact) {
    const int layer = contact.otherLayer;
    if (layer == game::Layer::Wall || layer == game::Layer::AirWall) {
        WallCollision -= 1;
        // Walls are counted because he can touch two in a corner: leaving one takes the count from
        // 2 to 1 and isCollidion stays up. The clamp absorbs ends that arrive after ReSelf has
        // already zeroed the count.
        if (WallCollision <= 0) {
            WallCollision = 0;
            isCollidion = false;
        }
        if (engine::GameObject* ray = ray_.get()) ray->transform().SetLocalEulerAngles(glm::vec3(0));
    } else if (layer == game::Layer::Slope) {
        SlocpCollision -= 1;
        // The slope speed holds until the last slope is left, so crossing from one ramp to another
        // does not slow him.
        if (SlocpCollision <= 0) {
            SlocpCollision = 0;
            moveSpeed = 100;
        }
    }
}

void MoveController::StepMove(float t) {
    GameManager& manager = GameManager::GetInstance();
    if (manager.gameState == GameState::Ready) manager.gameState = GameState::Start;
    // The deflection is measured in screen widths on both axes.
    const float width = GameUIManager::instance ? GameUIManager::instance->screenSize.x : 1080.0f;
    const glm::vec2 pointer = world().input().PointerPosition(touchPointer);
    // Screen y becomes world z. On a screen 1080 wide, a drag of 108 pixels is 0.1 on either axis;
    // dividing both by the width keeps the angle of the drag true.
    const glm::vec3 d((pointer.x - clickPos.x) / width, 0, (pointer.y - clickPos.y) / width);
    engine::Animator* a = anim();
    if (a) {
        // A finger held exactly where it was pressed counts as standing.
        if (d == glm::vec3(0)) {
            a->SetBool(soldier_names::kMove, false);
            a->SetBool(soldier_names::kRun, false);
        } else {
            a->SetBool(soldier_names::kSurprised, false);
            a->SetBool(soldier_names::kMove, true);
        }
    }
    if (GameUIManager* screen = GameUIManager::instance) screen->ChangeBan(clickPos, pointer);
    const glm::vec3 dir = Normalized(d);
    engine::RigidBody* rigid = body();
    if (rigid) {
        // Against a wall the velocity is set outright, so that the blocked part can be cut out of
        // it; in the open a force does the pushing.
        if (isCollidion) {
            // At moveSpeed 100 this is 1.3 * 5 = 6.5 units a second, and 8.45 at the slope's 130.
            glm::vec3 v = dir * moveSpeed / 100.0f * 1.3f * 5.0f;
            // Only the sides he pushes toward are probed. Pushing forward and right against a wall
            // on the right clears x and keeps z, so he runs on along it.
            const bool forwardBack = d.z < 0 ? PayBack() : (d.z > 0 ? PayForward() : false);
            const bool leftRight = d.x < 0 ? PayLeft() : (d.x > 0 ? PayRight() : false);
            if (forwardBack) v.z = 0;
            if (leftRight) v.x = 0;
            if (!forwardBack && !leftRight) {
                // No wall straight along the push: slide along the one touched.
                collisionPoint.y = 0;
                // Written back to the field, flattened and at unit length; later steps on the same
                // contact simply normalise it again.
                collisionPoint = Normalized(collisionPoint);
                // Under 90 degrees he pushes into the wall, so its direction is subtracted. With
                // the wall at (1, 0, 0) and a push of (0.6, 0, 0.8), the difference (-0.4, 0, 0.8)
                // leads along the wall and slightly off it. At 90 or more he is already moving
                // away and keeps v.
                if (Angle2({collisionPoint.x, collisionPoint.z}, {dir.x, dir.z}) < 90)
                    v = Normalized({dir.x - collisionPoint.x, 0, dir.z - collisionPoint.z}) * moveSpeed / 100.0f * 5.0f;
            }
            rigid->SetVelocity(v);
        } else {
            rigid->AddForce(dir * moveSpeed * 5.0f, engine::ForceMode::Force);
        }
        // Run is only raised here; a zero deflection or StepFire lowers it.
        if (a && glm::length(rigid->velocity()) > 2) a->SetBool(soldier_names::kRun, true);
    }
    const glm::vec3 facing = Lerp(transform().forward(), dir, t * 10);
    // Blending two opposite directions can cancel to nothing, which would leave LookAt no
    // direction.
    if (glm::length(facing) > 1e-5f) transform().LookAt(transform().position() + facing);
}

}  // namespace game
