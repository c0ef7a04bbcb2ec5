#pragma once
// A particle effect on an object: muzzle flashes, impacts, coin sparkles, the end lift's burst.
// The game only plays and stops it and asks whether it is still going; the effect keeps its own
// clock so that effects copied and left alone know when their particles are spent.
//
// While playing it emits particles (bursts at set times of each cycle, and a steady rate) from
// its shape; every particle then lives its own lifetime, moving, falling and changing size and
// colour, and the renderer draws it as a soft round sprite. Stopping ends the emission only:
// particles already out finish their life. Hiding the object clears them.
//
// The particle store is sized once, when the component is created: playing never allocates.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Random.h"

namespace engine {

// Where particles start and which way they go, in the object's frame.
enum class ParticleShape {
    Sphere,   // every direction, from within `radius` of the object
    Cone,     // within `coneAngle` degrees of the object's forward (+z)
    Forward,  // straight along the object's forward
};

enum class ParticleBlend {
    Additive,  // light adds up: flashes, sparks, glows
    Alpha,     // covers what is behind: smoke, dust
};

enum class ParticleSpace {
    World,  // particles stay where they were emitted when the object moves (trails, smoke)
    Local,  // particles move with the object (a shield's sparkle)
};

struct Particle {
    glm::vec3 position{0.0f};  // in the system's space
    glm::vec3 velocity{0.0f};
    float age = 0;
    float lifetime = 1;
    float life01() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component {
public:
    // The clock.
    float duration = 1.0f;   // seconds one play (one cycle of a loop) lasts
    bool loop = false;       // plays until stopped
    bool playOnShow = false; // starts by itself each time its object is shown
    bool unscaledTime = false; // runs on real time (effects of screens that play while paused)

    // Emission.
    int maxParticles = 32;                  // live at once; fixed when the component is created
    std::vector<glm::vec2> bursts;          // [time in the cycle, count]
    float rateOverTime = 0;                 // particles per second while playing
    ParticleShape shape = ParticleShape::Sphere;
    float coneAngle = 25.0f;                // degrees, for the cone
    float radius = 0.0f;                    // the sphere's or cone's start radius
    ParticleSpace space = ParticleSpace::World;

    // Each particle.
    float startLifetime = 0.5f;             // seconds
    glm::vec2 startSpeed{1.0f, 1.0f};       // [min, max] units per second
    float startSize = 0.2f;                 // world units across
    glm::vec2 sizeOverLife{1.0f, 1.0f};     // multiplier at birth -> at death
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravityModifier = 0.0f;           // times the world's gravity
    ParticleBlend blend = ParticleBlend::Additive;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float elapsed() const { return elapsed_; }
    int playCount() const { return playCount_; }

    // The live particles, in no particular order.
    const std::vector<Particle>& particles() const { return particles_; }
    size_t liveCount() const { return particles_.size(); }
    size_t capacity() const { return particles_.capacity(); }
    // Playing, or particles still out.
    bool isAlive() const { return playing_ || !particles_.empty(); }

    // A particle's look at a point of its life (0 birth, 1 death).
    glm::vec4 ColorAt(float life01) const { return glm::mix(startColor, endColor, glm::clamp(life01, 0.0f, 1.0f)); }
    float SizeAt(float life01) const {
        return startSize * glm::mix(sizeOverLife.x, sizeOverLife.y, glm::clamp(life01, 0.0f, 1.0f));
    }
    // Where a particle is in the world.
    glm::vec3 WorldPosition(const Particle& p) const;

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnFrame() override;
    void OnHide() override;

private:
    void Emit(int count);
    void Emit(int count, const glm::vec3& worldOrigin);
    void EmitBurstsIn(float from, float to, bool includeFrom);
    void Simulate(float dt);
    glm::vec3 RandomDirection();
    void SeedFor(const glm::vec3& origin);

    std::vector<Particle> particles_;
    Random random_;
    bool playing_ = false;
    float elapsed_ = 0;
    float cycleTime_ = 0;    // time inside the current cycle
    float rateCarry_ = 0;    // a fraction of a particle owed by the rate
    int playCount_ = 0;
    bool starting_ = false;       // played, its start's bursts not yet out
    glm::vec3 lastOrigin_{0.0f};  // where the rate emitted last
};

// Templates name the choices: "shape": "cone", "blend": "alpha", "space": "local".
template <>
struct FieldCodec<ParticleShape> {
    static Status Read(ParticleShape& out, const nlohmann::json& j, TemplateContext& ctx);
    static void Remap(ParticleShape&, const RefRemap&) {}
};
template <>
struct FieldCodec<ParticleBlend> {
    static Status Read(ParticleBlend& out, const nlohmann::json& j, TemplateContext& ctx);
    static void Remap(ParticleBlend&, const RefRemap&) {}
};
template <>
struct FieldCodec<ParticleSpace> {
    static Status Read(ParticleSpace& out, const nlohmann::json& j, TemplateContext& ctx);
    static void Remap(ParticleSpace&, const RefRemap&) {}
};

}  // namespace engine
