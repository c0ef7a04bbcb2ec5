/*
 * Lays a fan on the floor that follows what an enemy can see. OnCreate finds or adds the FloorFan
 * and sizes its rim, and each step Rebuild places the apex under the eye, casts one ray per rim
 * point and picks the colour from the enemy's state. Until a target with an enemy is set, Rebuild
 * leaves the fan untouched.
 */
#include "game/enemies/VisionCone.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/FloorFan.h"
#include "game/core/Layers.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyVision.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<VisionCone>("VisionCone")
                            .Field("vision_angle", &VisionCone::vision_angle)
                            .Field("vision_range", &VisionCone::vision_range)
                            .Field("vision_near_range", &VisionCone::vision_near_range)
                            .Field("rays", &VisionCone::rays)
                            .Field("lift", &VisionCone::lift)
                            .Field("alpha", &VisionCone::alpha);
}

void VisionCone::OnCreate() {
    engine::FloorFan* fan = GetComponent<engine::FloorFan>();
    if (!fan) fan = &gameObject().AddComponent<engine::FloorFan>();
    // At least one ray gives at least two rim points; the default 24 gives 25. Rebuild goes by the
    // rim's size, so changing `rays` later has no effect.
    rays = std::max(rays, 1);
    fan->SetRimSize(static_cast<size_t>(rays) + 1);
    fan->color.a = 0;  // nothing to draw until the first rebuild
    fan_ = fan;
    // Read once, so a cone keeps its palette for life.
    colourSafe_ = sign_palette::ColourSafeSignsOn(world());
}

void VisionCone::OnStep() { Rebuild(); }

// Equals the length Rebuild used, since apex and rim share one height; 0 without a fan or for an
// index past the rim.
float VisionCone::reach(size_t i) const {
    const engine::FloorFan* fan = fan_.get();
    if (!fan || i >= fan->rim.size()) return 0;
    const glm::vec3 d = fan->rim[i] - fan->apex;
    return std::sqrt(d.x * d.x + d.z * d.z);
}

void VisionCone::Rebuild() {
    engine::FloorFan* fan = fan_.get();
    const Enemy* enemy = target ? target->GetEnemy() : nullptr;
    if (!fan || !enemy) return;
    const engine::GameObject& body = enemy->gameObject();
    const glm::vec3 eye = target->GetEye();
    glm::vec3 forward = body.transform().forward();
    forward.y = 0;
    // A body facing straight up or down has no horizontal direction, and normalizing a zero vector
    // would give NaN.
    if (glm::length(forward) < 1e-6f) forward = {0, 0, 1};
    forward = glm::normalize(forward);
    const float floorY = body.transform().position().y + lift;
    fan->apex = {eye.x, floorY, eye.z};

    const engine::PhysicsWorld* physics = world().physics();
    const uint32_t mask = target->vision_mask & ~(1u << Layer::Player);
    const float half = glm::radians(vision_angle) * 0.5f;
    const size_t count = fan->rim.size();
    for (size_t i = 0; i < count; ++i) {
        // Spreads the points evenly from edge to edge: 120 degrees over 25 points runs from -60 to
        // 60 in steps of 5, with point 12 straight ahead. A single point looks ahead instead of
        // dividing by zero.
        const float a = count > 1 ? -half + 2.0f * half * float(i) / float(count - 1) : 0.0f;
        const glm::vec3 dir = glm::angleAxis(a, glm::vec3(0, 1, 0)) * forward;
        float length = vision_range;
        engine::RaycastHit hit;
        if (physics && vision_range > 0 && physics->Raycast(eye, dir, vision_range, hit, mask, &body))
            length = hit.distance;
        // The ray runs at eye height but its end is dropped to the floor, so anything lower than
        // the eye does not shorten the fan.
        fan->rim[i] = {eye.x + dir.x * length, floorY, eye.z + dir.z * length};
    }
    const sign_palette::SignKind kind = sign_palette::SignFor(enemy->GetState());
    // Waiting or without behaviour the cone keeps the colour it had (patrol at first).
    if (kind != sign_palette::SignKind::Keep || fan->color.a == 0)
        fan->color = glm::vec4(sign_palette::Colour(kind, colourSafe_), alpha);
}

}  // namespace game
