// Particles of an effect: what is emitted when, how long each lives, how it looks over its
// life, and that a playing effect never grows its store.
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;

// Builds effects from JSON text and steps the world in fixed frames, so a test can work out which
// bursts and births are due.
class Particles : public ::testing::Test {
protected:
    // A copy of a one-object template holding one ParticleSystem with `fields`.
    ParticleSystem& Make(const std::string& fields, engine::World& in) {
        // The fields are spliced in as they are, so they must be complete JSON members separated
        // by commas, without a trailing comma.
        const std::string json = R"({"name":"Fx","components":[{"type":"ParticleSystem",)" + fields + "}]}";
        auto t = engine::TemplateLoader::FromText(json, "fx.json", in.resources());
        EXPECT_TRUE(t.ok()) << (t.ok() ? "" : t.error());
        // ASSERT cannot be used in a function that returns a value, and without a template there
        // is no effect to return a reference to.
        if (!t.ok()) std::abort();
        GameObject* copy = in.Instantiate(**t);
        // The fixture keeps each template for as long as the test runs.
        templates.push_back(std::move(*t));
        return *copy->GetComponent<ParticleSystem>();
    }
    ParticleSystem& Make(const std::string& fields) { return Make(fields, world); }
    void Seconds(float s, engine::World& in) {
        // The small margin stops rounding from adding a frame: for 0.1 s, five steps of 0.02 may
        // add up to slightly less than 0.1 and would otherwise start a sixth.
        for (float t = 0; t < s - 1e-4f; t += 0.02f) in.Frame(0.02f);
    }
    void Seconds(float s) { Seconds(s, world); }

    engine::World world{engine::WorldSettings{}};
    std::vector<std::unique_ptr<GameObject>> templates;
};

TEST_F(Particles, BurstsComeOutAtTheirTimesAndNeverBeyondTheCapacity) {
    ParticleSystem& fx = Make(R"("duration":0.5,"startLifetime":2,"maxParticles":10,
                                  "bursts":[[0,4],[0.1,3],[0.3,6]])");
    fx.Play();
    EXPECT_EQ(fx.liveCount(), 0u) << "the start's burst waits for the frame, when the effect is in place";
    world.Frame(0.02f);
    EXPECT_EQ(fx.liveCount(), 4u);
    // The clock now stands at 0.12 s, past the burst at 0.1, so 4 + 3 = 7. After 0.4 s more the
    // burst at 0.3 has come, but only 3 of its 6 fit into the capacity of 10. The lifetime of 2 s
    // rules out deaths in between.
    Seconds(0.1f);
    EXPECT_EQ(fx.liveCount(), 7u);
    Seconds(0.4f);
    EXPECT_EQ(fx.liveCount(), 10u) << "the last burst of 6 is cut to the room left";
    EXPECT_FALSE(fx.isPlaying());

    fx.Play();  // again: live particles stay, the bursts come round again
    world.Frame(0.02f);
    EXPECT_EQ(fx.liveCount(), 10u);
}

TEST_F(Particles, BurstsChangedBetweenPlaysComeOutInTheNextPlay) {
    ParticleSystem& fx = Make(R"("duration":0.5,"startLifetime":5,"maxParticles":20,"bursts":[[0,1]])");
    fx.Play();
    Seconds(0.6f);
    ASSERT_EQ(fx.liveCount(), 1u);
    // Put out of time order on purpose. The old particle is still alive, so the counts go 1 + 1 =
    // 2 at the start, + 4 = 6 after 0.1 s and + 2 = 8 after 0.3 s.
    fx.bursts = {{0, 1}, {0.3f, 2}, {0.1f, 4}};  // the latest no longer last in the list
    fx.Play();
    world.Frame(0.02f);
    EXPECT_EQ(fx.liveCount(), 2u);
    Seconds(0.2f);
    EXPECT_EQ(fx.liveCount(), 6u);
    Seconds(0.2f);
    EXPECT_EQ(fx.liveCount(), 8u) << "a burst later than any of the first play's";
}

TEST_F(Particles, ALoopRepeatsItsBurstsEveryCycle) {
    ParticleSystem& fx = Make(R"("duration":0.2,"loop":true,"startLifetime":5,"maxParticles":50,"bursts":[[0,2]])");
    fx.Play();
    // Three cycles of 2 particles make 6, and a lifetime of 5 s keeps them all alive.
    Seconds(0.5f);  // cycles start at 0, 0.2 and 0.4
    EXPECT_EQ(fx.liveCount(), 6u);
    EXPECT_TRUE(fx.isPlaying());
}

TEST_F(Particles, RateEmitsOverThePlayAndParticlesDieAtTheirLifetime) {
    ParticleSystem& fx = Make(R"("duration":0.5,"rateOverTime":100,"startLifetime":0.31,"maxParticles":100)");
    fx.Play();
    Seconds(0.2f);
    EXPECT_NEAR(double(fx.liveCount()), 20.0, 1.0);
    // Particles born between about 0.19 s and 0.5 s are still alive, and 0.31 s at 100 a second
    // gives 31. The tolerance of 1 allows for births falling on either side of a frame.
    Seconds(0.3f);  // emission ended at 0.5; those born more than 0.31 s ago are gone
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_NEAR(double(fx.liveCount()), 31.0, 1.0) << "0.31 s of births at 100 a second";
    for (const engine::Particle& p : fx.particles()) EXPECT_LT(p.age, p.lifetime);
    // Longer than the lifetime, so the last particle has gone. An effect counts as alive until its
    // emission has ended and no particle is left.
    Seconds(0.4f);
    EXPECT_EQ(fx.liveCount(), 0u);
    EXPECT_FALSE(fx.isAlive());
}

TEST_F(Particles, StopEndsTheEmissionAndLetsLiveParticlesFinish) {
    // Looping, so the emission would go on by itself and only Stop can end it.
    ParticleSystem& fx = Make(R"("duration":1,"loop":true,"rateOverTime":50,"startLifetime":0.4,"maxParticles":64)");
    fx.Play();
    Seconds(0.3f);
    const size_t live = fx.liveCount();
    ASSERT_GT(live, 10u);
    fx.Stop();
    EXPECT_FALSE(fx.isPlaying());
    world.Frame(0.02f);
    EXPECT_LE(fx.liveCount(), live) << "nothing new after the stop";
    EXPECT_GT(fx.liveCount(), 0u);
    EXPECT_TRUE(fx.isAlive());
    Seconds(0.4f);
    EXPECT_EQ(fx.liveCount(), 0u);

    fx.Play();
    Seconds(0.1f);
    // Unlike Stop, which lets particles finish, deactivating the object drops them at once,
    // without waiting for a frame.
    fx.gameObject().SetActive(false);
    EXPECT_EQ(fx.liveCount(), 0u) << "a hidden effect is cleared";
}

TEST_F(Particles, SizeAndColourFollowTheLifeFromStartToEnd) {
    ParticleSystem& fx = Make(R"("duration":0.1,"startLifetime":0.4,"bursts":[[0,1]],"startSize":0.5,
        "sizeOverLife":[1,3],"startColor":[1,0.8,0.2,1],"endColor":[1,0,0,0])");
    struct Case { float life; float size; glm::vec4 color; };
    // The size is startSize times the factor blended over the life: halfway that is 0.5 * 2 = 1.0,
    // at the end 0.5 * 3 = 1.5. The colour blends the same way, and a life beyond 1 stays at the
    // end values.
    for (const Case& c : {Case{0, 0.5f, {1, 0.8f, 0.2f, 1}}, Case{0.5f, 1.0f, {1, 0.4f, 0.1f, 0.5f}},
                          Case{1, 1.5f, {1, 0, 0, 0}}, Case{2, 1.5f, {1, 0, 0, 0}}}) {
        EXPECT_FLOAT_EQ(fx.SizeAt(c.life), c.size) << c.life;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(fx.ColorAt(c.life)[i], c.color[i], 1e-6f) << c.life;
    }
    fx.Play();
    world.Frame(0.02f);
    // The first frame only gives birth to the particle. These 0.2 s are then half of its 0.4 s
    // lifetime, hence 0.5 below.
    Seconds(0.2f);
    ASSERT_EQ(fx.liveCount(), 1u);
    EXPECT_NEAR(fx.particles()[0].life01(), 0.5f, 1e-3f);
}

TEST_F(Particles, AFullStoreNeverGrowsWhilePlaying) {
    // Asks for far more than fits: about 20 births a frame and a burst of 50 against room for 16.
    ParticleSystem& fx = Make(R"("duration":1,"loop":true,"rateOverTime":1000,"bursts":[[0,50]],
                                  "startLifetime":1,"maxParticles":16)");
    EXPECT_EQ(fx.capacity(), 16u);
    fx.Play();
    world.Frame(0.02f);
    // Taken once the effect is running. The 200 frames that follow last 4 s, four lifetimes, so
    // places are freed and refilled many times while the address must stay the same.
    const engine::Particle* store = fx.particles().data();
    for (int i = 0; i < 200; ++i) {
        world.Frame(0.02f);
        ASSERT_LE(fx.liveCount(), 16u);
    }
    EXPECT_EQ(fx.liveCount(), 16u);
    EXPECT_EQ(fx.capacity(), 16u);
    EXPECT_EQ(fx.particles().data(), store) << "the store was reallocated";
}

TEST_F(Particles, AConeSendsParticlesAlongTheObjectsForwardAndGravityPullsThemDown) {
    ParticleSystem& fx = Make(R"("duration":0.1,"startLifetime":2,"maxParticles":64,"bursts":[[0,64]],
        "shape":"cone","coneAngle":10,"startSpeed":[2,4])");
    // Turned to face +x, standing at (5, 1, 0).
    fx.transform().SetPosition({5, 1, 0});
    // Forward is +z when unrotated; a quarter turn about y brings it to +x, the axis the
    // directions are measured against. The cone angle is the largest tilt from that axis, so the
    // dot product must be at least cos 10°.
    fx.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    fx.Play();
    world.Frame(0.02f);
    ASSERT_EQ(fx.liveCount(), 64u);
    for (const engine::Particle& p : fx.particles()) {
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 4.0f + 1e-4f);
        EXPECT_GE(glm::dot(p.velocity / speed, glm::vec3(1, 0, 0)), std::cos(glm::radians(10.0f)) - 1e-4f);
    }

    // Not rotated, so it flies along +z: 2 units a second for 0.5 s gives z = 1. The fall is half
    // of 25 * 0.5², about 3.1 units; the tolerance covers the error of stepping in frames.
    ParticleSystem& falling = Make(R"("duration":0.1,"startLifetime":2,"bursts":[[0,1]],"shape":"forward",
        "startSpeed":[2,2],"gravityModifier":1)");
    falling.Play();
    world.Frame(0.02f);
    Seconds(0.5f);
    const glm::vec3 at = falling.WorldPosition(falling.particles()[0]);
    EXPECT_NEAR(at.z, 1.0f, 0.05f);
    EXPECT_NEAR(at.y, -0.5f * 25.0f * 0.25f, 0.2f) << "the game's gravity, with no physics in the world";
}

TEST_F(Particles, LocalParticlesMoveWithTheObjectAndWorldOnesStayBehind) {
    ParticleSystem& local = Make(R"("duration":0.1,"startLifetime":2,"bursts":[[0,1]],"startSpeed":[0,0],"space":"local")");
    ParticleSystem& inWorld = Make(R"("duration":0.1,"startLifetime":2,"bursts":[[0,1]],"startSpeed":[0,0])");
    local.Play();
    inWorld.Play();
    world.Frame(0.02f);
    // Both particles were born at the origin. No frame runs after the move, so the local one must
    // be placed from the object's current transform when asked, while the other keeps its
    // birthplace.
    local.transform().SetPosition({3, 0, 0});
    inWorld.transform().SetPosition({3, 0, 0});
    EXPECT_EQ(local.WorldPosition(local.particles()[0]), glm::vec3(3, 0, 0));
    EXPECT_EQ(inWorld.WorldPosition(inWorld.particles()[0]), glm::vec3(0, 0, 0));
}

TEST_F(Particles, AnEffectOnRealTimeRunsWhileTheGameIsPaused) {
    ParticleSystem& screen = Make(R"("duration":1,"startLifetime":0.1,"bursts":[[0,1]],"unscaledTime":true)");
    ParticleSystem& game = Make(R"("duration":1,"startLifetime":0.1,"bursts":[[0,1]])");
    screen.Play();
    game.Play();
    // Paused before the first frame. The burst at time 0 still comes out of the paused effect, but
    // its particle never ages, while the one on real time outlives its 0.1 s and is gone.
    world.time().timeScale = 0;
    Seconds(0.3f);
    EXPECT_EQ(screen.liveCount(), 0u);
    EXPECT_EQ(game.liveCount(), 1u);
    EXPECT_EQ(game.elapsed(), 0.0f);
}

TEST_F(Particles, TheSameSeedGivesTheSameParticlesAndTheGamesRollsAreUntouched) {
    const std::string fields = R"("duration":0.1,"startLifetime":1,"bursts":[[0,8]],"startSpeed":[1,5])";
    engine::World other{engine::WorldSettings{}};
    ParticleSystem& a = Make(fields, world);
    ParticleSystem& b = Make(fields, other);
    ParticleSystem& apart = Make(fields, world);
    // Moved before Play, so this effect starts from a different place; a and b share fields and
    // position but live in separate worlds.
    apart.transform().SetPosition({0, 0, 4});
    a.Play();
    b.Play();
    apart.Play();
    world.Frame(0.02f);
    other.Frame(0.02f);
    ASSERT_EQ(a.liveCount(), 8u);
    ASSERT_EQ(b.liveCount(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity) << i;
    EXPECT_NE(a.particles()[0].velocity, apart.particles()[0].velocity) << "two effects apart look the same";

    // A world that never played an effect gives the reference value. Equal next bits mean the
    // effects took nothing from the shared random source, so adding one cannot shift the game's
    // own rolls.
    engine::World untouched{engine::WorldSettings{}};
    EXPECT_EQ(world.random().NextBits(), untouched.random().NextBits()) << "the effects drew from the World's source";
}

// Loads the template directly, because the fixture's Make aborts when loading fails, and failure
// is what is wanted here. The error has to name the file, the field and a valid choice, so that a
// content author can correct it.
TEST(ParticleTemplate, ANamedChoiceThatDoesNotExistIsRefusedWithTheFieldAndTheChoices) {
    engine::World world{engine::WorldSettings{}};
    auto t = engine::TemplateLoader::FromText(R"({"name":"Fx","components":[{"type":"ParticleSystem","shape":"cube"}]})",
                                              "fx.json", world.resources());
    ASSERT_FALSE(t.ok());
    EXPECT_NE(t.error().find("fx.json"), std::string::npos) << t.error();
    EXPECT_NE(t.error().find("shape"), std::string::npos) << t.error();
    EXPECT_NE(t.error().find("\"cone\""), std::string::npos) << t.error();
}

}  // namespace
