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
#include <memory>
#include <span>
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

// The component is laid out for the frame, which reaches every shown effect and, at a crowd's
// size, finds none of them in the cache: what each frame reads comes first, so that its first
// line (which begins with the fields the World itself looks at) is all that an effect whose
// particles are dying out touches of itself, and a playing effect touches a second line, the
// clock's; what only emitting reads comes next, and the look (read when drawing) last.
class alignas(64) ParticleSystem : public Component {
public:
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float elapsed() const { return elapsed_; }
    int playCount() const { return playCount_; }

    // The live particles, in no particular order, in one store walked in order each frame.
    std::span<const Particle> particles() const { return {store_.get(), count_}; }
    size_t liveCount() const { return count_; }
    size_t capacity() const { return capacity_; }
    // Playing, or particles still out.
    bool isAlive() const { return playing_ || count_ != 0; }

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
    struct AlignedFree {
        void operator()(Particle* store) const;
    };

    // ---- Read by every frame of the effect (its first line, after the component's own fields).
    bool playing_ = false;
    bool starting_ = false;  // played, its start's bursts not yet out

public:
    // The clock.
    bool unscaledTime = false;  // runs on real time (effects of screens that play while paused)
    bool loop = false;          // plays until stopped

private:
    uint32_t count_ = 0;                              // live particles, the first of the store
    std::unique_ptr<Particle[], AlignedFree> store_;  // room for capacity_ particles, sized once
    World* world_ = nullptr;                          // the object's, kept for the frame

public:
    // Each particle.
    float gravityModifier = 0.0f;  // times the world's gravity

    // ---- Read by every frame while playing (the clock's line).
    float duration = 1.0f;      // seconds one play (one cycle of a loop) lasts
    float rateOverTime = 0;     // particles per second while playing
    ParticleSpace space = ParticleSpace::World;

private:
    float elapsed_ = 0;
    float cycleTime_ = 0;       // time inside the current cycle
    float rateCarry_ = 0;       // a fraction of a particle owed by the rate
    float lastBurstAt_ = 0;     // the latest of the bursts' times, as they were last read
    uint32_t capacity_ = 0;     // the store's room, fixed when the component is created

public:
    // ---- Read when particles are emitted.
    ParticleShape shape = ParticleShape::Sphere;
    float coneAngle = 25.0f;                // degrees, for the cone
    float radius = 0.0f;                    // the sphere's or cone's start radius
    float startLifetime = 0.5f;             // seconds
    glm::vec2 startSpeed{1.0f, 1.0f};       // [min, max] units per second

private:
    glm::vec3 lastOrigin_{0.0f};  // where the rate emitted last
    Random random_;

public:
    // Emission: [time in the cycle, count]. Read when a play starts, when a cycle comes round,
    // and in the frames of a cycle up to its latest burst.
    std::vector<glm::vec2> bursts;

    // ---- Read when the effect is drawn, shown or made.
    float startSize = 0.2f;                 // world units across
    glm::vec2 sizeOverLife{1.0f, 1.0f};     // multiplier at birth -> at death
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    ParticleBlend blend = ParticleBlend::Additive;
    int maxParticles = 32;                  // live at once; fixed when the component is created
    bool playOnShow = false;                // starts by itself each time its object is shown

private:
    int playCount_ = 0;

    void Emit(int count);
    void Emit(int count, const glm::vec3& worldOrigin);
    void EmitBurstsIn(float from, float to, bool includeFrom);
    void Simulate(float dt);
    glm::vec3 RandomDirection();
    void SeedFor(const glm::vec3& origin);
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
