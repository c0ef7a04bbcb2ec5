/*
 * Walks the object tree once a frame and turns particles, lines and floor fans into plain triangle
 * lists in world space. Build empties both lists and Visit refills them, parents before children;
 * additive particles go to one list and everything else to the other. Triangles keep the order of
 * the walk and are not sorted by distance. The corner values written here steer the fading in
 * EffectRenderer's fragment shader, so the two must change together.
 */
#include "engine/render/EffectBatch.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/FloorFan.h"
#include "engine/render/FrameView.h"
#include "engine/render/LineRenderer.h"

namespace engine {

namespace {
// Half the vertical field of view's tangent, for a pixel's size at a distance (60 degrees).
const float kTanHalfFov = std::tan(glm::radians(30.0f));
// A quad takes six vertices, as there is no index buffer, so each list starts with room for 2048 *
// 6 = 12288. Beyond that the vectors simply grow.
constexpr size_t kReservedQuads = 2048;
}  // namespace

EffectBatch::EffectBatch() {
    alpha_.reserve(kReservedQuads * 6);
    additive_.reserve(kReservedQuads * 6);
    systems_.reserve(4);
}

void EffectBatch::Build(World& world, const FrameView& frame) {
    alpha_.clear();
    additive_.clear();
    for (size_t i = 0; i < world.rootCount(); ++i) Visit(*world.root(i), frame);
}

void EffectBatch::Visit(GameObject& object, const FrameView& frame) {
    // An inactive object ends the walk for its whole subtree.
    if (!object.activeInHierarchy()) return;
    // One scratch list serves the whole recursion, so it must be used up before the children are
    // visited: their calls clear it.
    systems_.clear();
    object.GetComponents<ParticleSystem>(systems_);
    for (const ParticleSystem* system : systems_)
        if (system->enabled()) AddParticles(*system, frame);
    if (const LineRenderer* line = object.GetComponent<LineRenderer>(); line && line->enabled()) AddLine(*line, frame);
    if (const FloorFan* fan = object.GetComponent<FloorFan>(); fan && fan->enabled()) AddFan(*fan);
    for (size_t i = 0; i < object.childCount(); ++i) Visit(*object.child(i), frame);
}

// Corners come in order round the quad; the two triangles share the diagonal from c[0] to c[2].
void EffectBatch::AddQuad(std::vector<EffectVertex>& out, const EffectVertex (&c)[4]) {
    out.push_back(c[0]);
    out.push_back(c[1]);
    out.push_back(c[2]);
    out.push_back(c[0]);
    out.push_back(c[2]);
    out.push_back(c[3]);
}

void EffectBatch::AddParticles(const ParticleSystem& system, const FrameView& frame) {
    if (system.particles().empty()) return;
    std::vector<EffectVertex>& out = system.blend == ParticleBlend::Additive ? additive_ : alpha_;
    // A local system's frame, found once for all its particles.
    const bool local = system.space == ParticleSpace::Local;
    const glm::vec3 origin = local ? system.transform().position() : glm::vec3(0.0f);
    const glm::quat rotation = local ? system.transform().rotation() : glm::quat(1, 0, 0, 0);
    for (const Particle& p : system.particles()) {
        const float life = p.life01();
        const glm::vec4 color = system.ColorAt(life);
        if (color.a <= 0.0f) continue;
        // SizeAt gives the full width: a size of 0.4 puts the corners 0.2 from the centre along
        // the camera's right and up.
        const float half = 0.5f * system.SizeAt(life);
        if (half <= 0.0f) continue;
        const glm::vec3 centre = local ? origin + rotation * p.position : p.position;
        const glm::vec3 r = frame.right * half, u = frame.up * half;
        const EffectVertex corners[4] = {{centre - r - u, color, {-1, -1, 1}},
                                         {centre + r - u, color, {1, -1, 1}},
                                         {centre + r + u, color, {1, 1, 1}},
                                         {centre - r + u, color, {-1, 1, 1}}};
        AddQuad(out, corners);
    }
}

void EffectBatch::AddLine(const LineRenderer& line, const FrameView& frame) {
    if (line.color.a <= 0.0f || line.width <= 0.0f) return;
    // A viewport of zero height counts as one pixel, to keep the division in halfAt defined.
    const float pixelsTall = float(frame.viewport.y > 0 ? frame.viewport.y : 1);
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list.
    for (size_t i = 0; i + 1 < line.positions.size(); ++i) {
        const glm::vec3 a = line.positions[i], b = line.positions[i + 1];
        const glm::vec3 along = b - a;
        const glm::vec3 toEye = frame.eye - 0.5f * (a + b);
        // Perpendicular to both the segment and the direction to the eye, so the ribbon turns its
        // flat side to the camera.
        glm::vec3 side = glm::cross(along, toEye);
        const float sideLength = glm::length(side);
        if (sideLength < 1e-6f) continue;  // a point, or a segment seen end on
        side /= sideLength;
        // Each end keeps at least a visible width at its own distance.
        auto halfAt = [&](const glm::vec3& p) {
            // At distance 10 with 1000 pixels of height, a pixel is 2 * 10 * 0.577 / 1000 = 0.0115
            // wide, so a line thinner than 0.0173 (1.5 pixels) is widened to that.
            const float pixel = 2.0f * glm::length(frame.eye - p) * kTanHalfFov / pixelsTall;
            return 0.5f * std::max(line.width, kMinLinePixels * pixel);
        };
        const glm::vec3 sa = side * halfAt(a), sb = side * halfAt(b);
        const EffectVertex corners[4] = {{a - sa, line.color, {0, -1, 0}},
                                         {b - sb, line.color, {0, -1, 0}},
                                         {b + sb, line.color, {0, 1, 0}},
                                         {a + sa, line.color, {0, 1, 0}}};
        AddQuad(alpha_, corners);
    }
}

void EffectBatch::AddFan(const FloorFan& fan) {
    if (fan.color.a <= 0.0f || fan.rim.size() < 2) return;
    // Drawn as ribbons are: solid from the apex, softening over the last part toward the rim.
    constexpr float kRimFade = 0.8f;
    // A rim of n points gives n - 1 triangles. With y going from 0 at the apex to 0.8 at the rim,
    // the shader's smoothstep(0.6, 1.0, y) starts fading three quarters of the way out and leaves
    // half the alpha at the rim.
    for (size_t i = 0; i + 1 < fan.rim.size(); ++i) {
        alpha_.push_back({fan.apex, fan.color, {0, 0, 0}});
        alpha_.push_back({fan.rim[i], fan.color, {0, kRimFade, 0}});
        alpha_.push_back({fan.rim[i + 1], fan.color, {0, kRimFade, 0}});
    }
}

}  // namespace engine
