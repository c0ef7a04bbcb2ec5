#pragma once
// The vertices of a frame's transparent effects, built on the CPU: a camera-facing quad for
// every live particle of every shown ParticleSystem, a camera-facing ribbon for every
// segment of every shown LineRenderer, and the triangles of every shown FloorFan. Two groups, one per blend mode, each drawn in one call.
// The lists keep their storage from frame to frame.
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class GameObject;
class ParticleSystem;
class LineRenderer;
class FloorFan;
class World;
struct FrameView;

struct EffectVertex {
    glm::vec3 position;
    glm::vec4 color;
    // x, y: where on the sprite (-1..1 each way); z: 1 a round soft sprite, 0 a ribbon (only
    // y, across it, fades).
    glm::vec3 corner;
};

class EffectBatch {
public:
    EffectBatch();

    void Build(World& world, const FrameView& frame);

    // Covers what is behind: smoke, the lines and the fans on the floor.
    const std::vector<EffectVertex>& alpha() const { return alpha_; }
    // Adds light: flashes, sparks, glows.
    const std::vector<EffectVertex>& additive() const { return additive_; }

    // A line is never drawn thinner than this many pixels, or a far aiming line would vanish.
    static constexpr float kMinLinePixels = 1.5f;

private:
    void Visit(GameObject& object, const FrameView& frame);
    void AddParticles(const ParticleSystem& system, const FrameView& frame);
    void AddLine(const LineRenderer& line, const FrameView& frame);
    void AddFan(const FloorFan& fan);
    static void AddQuad(std::vector<EffectVertex>& out, const EffectVertex (&corners)[4]);

    std::vector<EffectVertex> alpha_, additive_;
    std::vector<ParticleSystem*> systems_;  // scratch per object
};

}  // namespace engine
