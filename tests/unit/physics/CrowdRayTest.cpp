// Rays through a crowd: a ray whose mask does not see the crowd's layer walks the static
// colliders and the few bodies it can see instead of every moving body, and must find exactly
// what the walk of every moving body finds (the same collider, distance and normal, the same
// shape tests), also right after layers are set and colliders added or moved in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/PhysicsScene.h"
#include "game/core/Layers.h"
#include "unit/physics/PhysicsScene.h"

namespace {

using engine::GameObject;
using engine::LayerBit;
using engine::RaycastHit;
using physics_test::PhysicsTest;
namespace Layer = game::Layer;

constexpr uint32_t kSolid = LayerBit(Layer::Wall) | LayerBit(Layer::Cover) | LayerBit(Layer::Slope) |
                            LayerBit(Layer::Ground);
constexpr uint32_t kSight = kSolid | LayerBit(Layer::Player);  // an enemy's sight line
constexpr uint32_t kProbe = kSight | LayerBit(Layer::Enemy);   // an enemy's wall probe

// Along +x at the height of y = 1: a crowd of 38 enemies from x = 2 to 9 (z from -2 to 2), the
// player in its middle (x = 5.5, z = 0), enemy shots among them, a low wall beside and a wall
// behind.
class CrowdRays : public PhysicsTest {
protected:
    void SetUp() override {
        Ground();
        for (int i = 0; i < 8; ++i)
            for (int k = 0; k < 5; ++k) {
                const glm::vec3 at(2.0f + i, 1, -2.0f + k);
                if (glm::distance(at, glm::vec3(5.5f, 1, 0)) < 1.0f) continue;
                crowd.push_back(&Ball("Enemy" + std::to_string(crowd.size()), at, 0.4f, Layer::Enemy));
            }
        for (int i = 0; i < 4; ++i)
            Ball("Shot" + std::to_string(i), {2.5f + 2 * i, 1.5f, 0.5f}, 0.1f, Layer::EnemyBullet);
        player = &Ball("Player", {5.5f, 1, 0}, 0.25f, Layer::Player);
        Box("LowWall", {6, 0.5f, 4}, {6, 1, 0.5f}, Layer::Cover);
        Box("Wall", {14, 2, 0}, {1, 4, 12}, Layer::Wall);
        Step();
    }

    struct Found {
        std::string name = "none";
        const engine::Collider* collider = nullptr;
        float distance = 0;
        glm::vec3 normal{0};
        uint64_t visits = 0, shapeTests = 0;
    };
    Found Cast(const glm::vec3& from, const glm::vec3& dir, float length, uint32_t mask, bool listed = true) {
        physics.scene().SetListedRays(listed);
        const uint64_t visits = physics.queryVisitCount(), tests = physics.queryShapeTestCount();
        RaycastHit hit;
        Found f;
        if (physics.Raycast(from, dir, length, hit, mask)) {
            f.name = hit.object->name();
            f.collider = hit.collider;
            f.distance = hit.distance;
            f.normal = hit.normal;
        }
        f.visits = physics.queryVisitCount() - visits;
        f.shapeTests = physics.queryShapeTestCount() - tests;
        physics.scene().SetListedRays(true);
        return f;
    }
    // The ray walked both ways finds the same, and the shapes it tests are the same. Whether it hit.
    bool ExpectSameBothWays(const glm::vec3& from, const glm::vec3& dir, float length, uint32_t mask,
                            const std::string& what) {
        const Found listed = Cast(from, dir, length, mask, true);
        const Found walked = Cast(from, dir, length, mask, false);
        EXPECT_EQ(listed.name, walked.name) << what;
        EXPECT_EQ(listed.collider, walked.collider) << what;
        EXPECT_EQ(listed.distance, walked.distance) << what;
        EXPECT_EQ(listed.normal, walked.normal) << what;
        EXPECT_EQ(listed.shapeTests, walked.shapeTests) << what;
        return listed.collider != nullptr;
    }

    std::vector<GameObject*> crowd;
    GameObject* player = nullptr;
};

TEST_F(CrowdRays, ARayThatCannotSeeTheCrowdFindsWhatItFoundBeforeAndVisitsNoneOfIt) {
    struct Case {
        const char* what;
        uint32_t mask;
        float length;
        const char* found;
        float distance;
        uint64_t visits;  // library objects handed over: what the ray can see whose box it crosses
    };
    const glm::vec3 from(0, 1, 0);
    for (const Case& c : {Case{"a wall behind the crowd", kSolid, 30, "Wall", 13.5f, 1},
                          Case{"the player inside it", kSight, 30, "Player", 5.25f, 2},
                          Case{"a miss, short of the wall", kSight | LayerBit(Layer::PlayerBullet), 5, "none", 0, 0}}) {
        const Found f = Cast(from, {1, 0, 0}, c.length, c.mask);
        EXPECT_EQ(f.name, c.found) << c.what;
        if (f.collider) {
            EXPECT_NEAR(f.distance, c.distance, 1e-3f) << c.what;
        }
        EXPECT_EQ(f.visits, c.visits) << c.what << ": none of the crowd or its shots";
        const Found walked = Cast(from, {1, 0, 0}, c.length, c.mask, false);
        EXPECT_EQ(walked.collider, f.collider) << c.what;
        EXPECT_EQ(walked.distance, f.distance) << c.what;
        EXPECT_EQ(walked.normal, f.normal) << c.what;
        EXPECT_GE(walked.visits, f.visits + 3) << c.what << ": the walk of every moving body crosses the crowd's boxes";
    }
    // A probe sees the crowd: the nearest enemy, as ever.
    const Found probe = Cast(from, {1, 0, 0}, 30, kProbe);
    EXPECT_EQ(probe.name, "Enemy2") << "at (2, 1, 0)";
    EXPECT_NEAR(probe.distance, 1.6f, 1e-3f);
}

// A layer set in code is seen by the next ray, before any step: an enemy taken onto the player's
// layer blocks the sight line at once, and a shot turned into an enemy leaves it.
TEST_F(CrowdRays, ALayerSetInCodeCountsForTheNextRay) {
    GameObject& front = *world.Find("Enemy12");  // in front of the player
    ASSERT_EQ(front.transform().position(), glm::vec3(4, 1, 0));
    const glm::vec3 eye(0, 1, 0);
    EXPECT_EQ(Cast(eye, {1, 0, 0}, 30, kSight).name, "Player");
    front.SetLayer(Layer::Player);
    EXPECT_EQ(Cast(eye, {1, 0, 0}, 30, kSight).name, "Enemy12");
    ExpectSameBothWays(eye, {1, 0, 0}, 30, kSight, "made a player");
    front.SetLayer(Layer::Enemy);
    EXPECT_EQ(Cast(eye, {1, 0, 0}, 30, kSight).name, "Player");

    GameObject& shot = *world.Find("Shot0");  // (2.5, 1.5, 0.5)
    const glm::vec3 high(0, 1.5f, 0.5f);
    EXPECT_EQ(Cast(high, {1, 0, 0}, 30, LayerBit(Layer::EnemyBullet)).name, "Shot0");
    shot.SetLayer(Layer::Enemy);
    EXPECT_EQ(Cast(high, {1, 0, 0}, 30, LayerBit(Layer::EnemyBullet)).name, "Shot1");
    shot.SetActive(false);
    shot.SetLayer(Layer::EnemyBullet);
    EXPECT_EQ(Cast(high, {1, 0, 0}, 30, LayerBit(Layer::EnemyBullet)).name, "Shot1") << "hidden";
    shot.SetActive(true);
    EXPECT_EQ(Cast(high, {1, 0, 0}, 30, LayerBit(Layer::EnemyBullet)).name, "Shot0") << "shown again";
}

// Many rays in a crowd on the move, with walls added, moved and taken out in code between steps
// and between rays: every mask the game casts finds the same both ways.
TEST_F(CrowdRays, ListedRaysFindWhatTheWalkOfEveryMovingBodyFinds) {
    engine::Random random(7);
    auto between = [&random](float lo, float hi) { return lo + (hi - lo) * random.Value(); };
    for (GameObject* enemy : crowd) Body(*enemy).SetVelocity({between(-2, 2), 0, between(-2, 2)});
    GameObject& crate = Box("Crate", {5, 1, -4}, {1, 1, 1}, Layer::Cover);
    const uint32_t masks[] = {kSolid, kSight, kProbe, LayerBit(Layer::Wall) | LayerBit(Layer::AirWall),
                              LayerBit(Layer::EnemyBullet), LayerBit(Layer::Player), engine::kAllLayers};
    int rays = 0, hits = 0;
    for (int round = 0; round < 12; ++round) {
        if (round % 3 == 1) crate.transform().SetPosition({between(2, 9), 1, between(-3, 3)});
        if (round == 4) Box("NewWall" + std::to_string(round), {between(2, 9), 1, between(-3, 3)}, {0.5f, 2, 2});
        if (round == 6) crate.SetActive(false);
        if (round == 8) crate.SetActive(true);
        if (round == 9) crowd[round]->SetLayer(Layer::Player);
        Step(round % 2 + 1);
        for (int i = 0; i < 40; ++i, ++rays) {
            const glm::vec3 from(between(-1, 10), between(0.2f, 2), between(-4, 4));
            const float angle = between(0, 6.2832f);
            const glm::vec3 dir = glm::normalize(glm::vec3(std::cos(angle), between(-0.3f, 0.3f), std::sin(angle)));
            const uint32_t mask = masks[i % std::size(masks)];
            hits += ExpectSameBothWays(from, dir, between(0.5f, 20), mask, "ray " + std::to_string(rays) + ", mask " +
                                                                     std::to_string(mask));
        }
    }
    EXPECT_GT(hits, rays / 4) << "many rays find something";
}

}  // namespace
