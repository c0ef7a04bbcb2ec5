#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
const bool registered = RegisterComponent<ParticleSystem>("ParticleSystem")
                            .Field("duration", &ParticleSystem::duration)
                            .Field("loop", &ParticleSystem::loop)
                            .Field("playOnShow", &ParticleSystem::playOnShow)
                            .Field("unscaledTime", &ParticleSystem::unscaledTime)
                            .Field("maxParticles", &ParticleSystem::maxParticles)
                            .Field("bursts", &ParticleSystem::bursts)
                            .Field("rateOverTime", &ParticleSystem::rateOverTime)
                            .Field("shape", &ParticleSystem::shape)
                            .Field("coneAngle", &ParticleSystem::coneAngle)
                            .Field("radius", &ParticleSystem::radius)
                            .Field("space", &ParticleSystem::space)
                            .Field("startLifetime", &ParticleSystem::startLifetime)
                            .Field("startSpeed", &ParticleSystem::startSpeed)
                            .Field("startSize", &ParticleSystem::startSize)
                            .Field("sizeOverLife", &ParticleSystem::sizeOverLife)
                            .Field("startColor", &ParticleSystem::startColor)
                            .Field("endColor", &ParticleSystem::endColor)
                            .Field("gravityModifier", &ParticleSystem::gravityModifier)
                            .Field("blend", &ParticleSystem::blend)
                            .Method("Play", &ParticleSystem::Play)
                            .Method("Stop", &ParticleSystem::Stop);

// The game's gravity, for a world with no physics module (tools, small tests).
const glm::vec3 kDefaultGravity{0.0f, -25.0f, 0.0f};

template <class E, size_t N>
Status ReadNamed(E& out, const nlohmann::json& j, TemplateContext& ctx, const char* const (&names)[N]) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        for (size_t i = 0; i < N; ++i)
            if (s == names[i]) {
                out = static_cast<E>(i);
                return Ok();
            }
    }
    std::string choices;
    for (size_t i = 0; i < N; ++i) choices += (i ? ", \"" : "\"") + std::string(names[i]) + "\"";
    return FieldError(ctx, "must be one of " + choices);
}
}  // namespace

// In the order of the enumerations.
Status FieldCodec<ParticleShape>::Read(ParticleShape& out, const nlohmann::json& j, TemplateContext& ctx) {
    static const char* const names[] = {"sphere", "cone", "forward"};
    return ReadNamed(out, j, ctx, names);
}
Status FieldCodec<ParticleBlend>::Read(ParticleBlend& out, const nlohmann::json& j, TemplateContext& ctx) {
    static const char* const names[] = {"additive", "alpha"};
    return ReadNamed(out, j, ctx, names);
}
Status FieldCodec<ParticleSpace>::Read(ParticleSpace& out, const nlohmann::json& j, TemplateContext& ctx) {
    static const char* const names[] = {"world", "local"};
    return ReadNamed(out, j, ctx, names);
}

// The store starts on a cache line, so that the few particles of a small effect share as few
// lines as they can.
constexpr std::align_val_t kStoreAlignment{64};
constexpr uint32_t kParticlesPerLine = 64 / sizeof(Particle);
constexpr uint32_t kPrefetchAhead = 4 * kParticlesPerLine;  // particles

void ParticleSystem::AlignedFree::operator()(Particle* store) const { ::operator delete[](store, kStoreAlignment); }

void ParticleSystem::OnCreate() {
    world_ = &world();
    capacity_ = static_cast<uint32_t>(std::max(maxParticles, 0));
    if (capacity_ == 0) return;
    auto* store = static_cast<Particle*>(::operator new[](sizeof(Particle) * capacity_, kStoreAlignment));
    std::uninitialized_default_construct_n(store, capacity_);
    store_.reset(store);
}

// Each play draws from a stream of its own, seeded from a copy of the World's source (never
// advancing it: effects do not change what the game's rules roll), the frame and where the
// effect starts, so two effects started apart look different and a run replays exactly.
void ParticleSystem::SeedFor(const glm::vec3& origin) {
    Random fromWorld = world_->random();
    uint64_t seed = fromWorld.NextBits() ^ (uint64_t(world_->time().frameCount) * 0x9E3779B97F4A7C15ull) ^
                    (uint64_t(playCount_) << 48);
    for (int i = 0; i < 3; ++i) seed = (seed ^ std::bit_cast<uint32_t>(origin[i])) * 0x100000001B3ull;
    random_.Seed(seed);
}

void ParticleSystem::Play() {
    WakeFrame();
    playing_ = true;
    elapsed_ = 0;
    cycleTime_ = 0;
    rateCarry_ = 0;
    ++playCount_;
    // The start's bursts wait for the next frame: a pooled effect is shown (and played) before
    // whoever took it puts it in place.
    starting_ = true;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::OnShow() {
    if (playOnShow) Play();
}

void ParticleSystem::OnFrame() {
    // At a crowd's size none of the store is in the cache: its first lines are asked for before
    // the clock is read, so that they come together.
    const Particle* const store = store_.get();
    for (uint32_t i = 0; i < std::min(count_, kPrefetchAhead); i += kParticlesPerLine) __builtin_prefetch(store + i, 1);
    const Time& time = world_->time();
    const float dt = unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    Simulate(dt);
    if (!playing_) {
        // Nothing out and nothing to emit: no frame work until the next play.
        if (count_ == 0) RestFrame();
        return;
    }
    if (starting_) {
        starting_ = false;
        lastOrigin_ = transform().position();
        SeedFor(lastOrigin_);
        EmitBurstsIn(0, 0, true);
    }
    elapsed_ += dt;
    const float from = cycleTime_;
    cycleTime_ += dt;
    const float to = std::min(cycleTime_, duration);
    if (to > from) {
        // An effect of bursts alone leaves its object (and where it is) untouched between them.
        if (rateOverTime != 0) {
            rateCarry_ += rateOverTime * (to - from);
            const int owed = static_cast<int>(rateCarry_);
            rateCarry_ -= static_cast<float>(owed);
            // A moving emitter (a bullet's trail) spreads the frame's particles along its way.
            const glm::vec3 now = transform().position();
            for (int i = 0; i < owed; ++i) Emit(1, glm::mix(lastOrigin_, now, float(i + 1) / float(owed)));
            lastOrigin_ = now;
        }
        // Past the cycle's latest burst, its list is not read again until the next cycle.
        if (lastBurstAt_ > from) EmitBurstsIn(from, to, false);
    }
    if (cycleTime_ < duration) return;
    if (!loop) {
        playing_ = false;
        return;
    }
    if (duration <= 0) {
        cycleTime_ = 0;
        return;
    }
    // A new cycle: its bursts come round again (a long frame may cross several).
    while (cycleTime_ >= duration) {
        cycleTime_ -= duration;
        EmitBurstsIn(0, std::min(cycleTime_, duration), true);
    }
}

// A hidden effect is cleared.
void ParticleSystem::OnHide() {
    playing_ = false;
    count_ = 0;
}

void ParticleSystem::EmitBurstsIn(float from, float to, bool includeFrom) {
    float latest = -std::numeric_limits<float>::infinity();
    for (const glm::vec2& burst : bursts) {
        const float at = burst.x;
        latest = std::max(latest, at);
        if ((includeFrom ? at >= from : at > from) && at <= to) Emit(static_cast<int>(std::lround(burst.y)));
    }
    lastBurstAt_ = latest;
}

glm::vec3 ParticleSystem::RandomDirection() {
    const float around = random_.Range(0.0f, glm::two_pi<float>());
    switch (shape) {
        case ParticleShape::Forward: return {0, 0, 1};
        case ParticleShape::Cone: {
            const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
            const float c = random_.Range(cosMax, 1.0f), s = std::sqrt(std::max(0.0f, 1.0f - c * c));
            return {s * std::cos(around), s * std::sin(around), c};
        }
        case ParticleShape::Sphere:
        default: {
            const float z = random_.Range(-1.0f, 1.0f), s = std::sqrt(std::max(0.0f, 1.0f - z * z));
            return {s * std::cos(around), s * std::sin(around), z};
        }
    }
}

void ParticleSystem::Emit(int count) { Emit(count, transform().position()); }

void ParticleSystem::Emit(int count, const glm::vec3& worldOrigin) {
    // Capacity is fixed at creation: a system never created (never shown) emits nothing.
    const int room = static_cast<int>(capacity_ - count_);
    count = std::min(count, room);
    if (count <= 0) return;
    const bool inWorld = space == ParticleSpace::World;
    const glm::vec3 origin = inWorld ? worldOrigin : glm::vec3(0.0f);
    const glm::quat rotation = inWorld ? transform().rotation() : glm::quat(1, 0, 0, 0);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 direction = RandomDirection();
        const float speed = random_.Range(std::min(startSpeed.x, startSpeed.y), std::max(startSpeed.x, startSpeed.y));
        const float offset = shape == ParticleShape::Forward ? 0.0f : radius * random_.Value();
        Particle p;
        p.position = origin + rotation * (direction * offset);
        p.velocity = rotation * (direction * speed);
        p.lifetime = std::max(startLifetime, 0.0f);
        store_[count_++] = p;
    }
}

void ParticleSystem::Simulate(float dt) {
    if (count_ == 0 || dt <= 0) return;
    glm::vec3 gravity(0.0f);
    if (gravityModifier != 0) {
        const PhysicsWorld* physics = world_->physics();
        gravity = (physics ? physics->gravity() : kDefaultGravity) * gravityModifier;
        // Gravity pulls down in the world, whatever way a local system's object faces.
        if (space == ParticleSpace::Local) gravity = glm::inverse(transform().rotation()) * gravity;
    }
    Particle* const store = store_.get();
    for (uint32_t i = 0; i < count_;) {
        // The walk asks for its lines ahead of itself.
        if (i + kPrefetchAhead < count_) __builtin_prefetch(store + i + kPrefetchAhead, 1);
        Particle& p = store[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = store[--count_];
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (space == ParticleSpace::World) return p.position;
    return transform().position() + transform().rotation() * p.position;
}

}  // namespace engine
