// The player's two sign options on real enemies: the colour-safe state sign over an enemy (an
// eye on patrol, an exclamation mark once alerted) and the vision cone on the floor, a fan of
// rays that walls cut short, rebuilt every step without touching the heap. With the options off
// neither is made.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/FloorFan.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/PlayerOptions.h"
#include "game/enemies/EnemyStateSign.h"
#include "game/enemies/SignPalette.h"
#include "game/enemies/VisionCone.h"
#include "unit/enemies/EnemyArena.h"

namespace {

using game::Enemy;
using game::EnemyVision;
using game::PlayerOptions;
using game::VisionCone;
namespace palette = game::sign_palette;

class EnemySigns : public testing_support::EnemyArena {
protected:
    EnemyVision& VisionOf(Enemy& e) { return *e.GetComponent<EnemyVision>(); }
    game::EnemyStateSign& SignOf(Enemy& e) { return *e.GetComponent<game::EnemyStateSign>(); }
    static bool AlertMarkShown(engine::World& w) {
        const engine::GameObject* mark = w.Find("Exclama");
        return mark && mark->activeInHierarchy();
    }
    // A pistol enemy at the origin facing +z (reach 12, opening 120, eye at 1.6) with the cones
    // on and a wall a metre wide whose near face is 3.75 ahead, two frames on.
    Enemy& PistolBeforeAWall() {
        PlayerOptions::SetVisionCones(true);
        Wall({0, 1.5f, 4}, {1, 3, 0.5f});
        Enemy& e = Spawn("Pistol", {0, 0, 0});
        Frames(2);
        return e;
    }
    static void ExpectColour(const glm::vec4& c, const glm::vec3& want, const char* what) {
        EXPECT_NEAR(c.r, want.r, 1e-4f) << what;
        EXPECT_NEAR(c.g, want.g, 1e-4f) << what;
        EXPECT_NEAR(c.b, want.b, 1e-4f) << what;
    }
};

TEST_F(EnemySigns, ColourSafeSignsShowAnEyeOnPatrolAnExclamationOnceAlertedAndNothingOnceDead) {
    PlayerOptions::SetColourSafeSigns(true);
    Enemy& e = Spawn("Pistol", {0, 0, 0});
    Frames(2);
    engine::GameObject* sign = SignOf(e).sign();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->parent(), e.HpBg.get()) << "it turns to the camera with the bar";
    auto* picture = sign->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(sign->activeInHierarchy());
    EXPECT_EQ(picture->sprite, "Fx/SignEye");

    VisionOf(e).Alert(glm::vec3(0, 0, 4));  // a noise ahead; the soldier is far behind
    Frames(1);
    EXPECT_EQ(e.GetState(), game::EnemyState::Alert);
    EXPECT_EQ(picture->sprite, "Fx/SignAlert");
    EXPECT_FALSE(AlertMarkShown(*world)) << "the sign is the alert mark: no second one pops";

    VisionOf(e).ResumeDefault();
    Frames(1);
    EXPECT_EQ(picture->sprite, "Fx/SignEye") << "back on patrol";

    e.Hit(1000000);
    Frames(1);
    EXPECT_FALSE(sign->activeInHierarchy()) << "gone with the bar at the death";
}

TEST_F(EnemySigns, WithTheSignsOffNoSignIsMadeAndTheAlertPopsItsUsualMark) {
    Enemy& e = Spawn("Pistol", {0, 0, 0});
    Frames(2);
    EXPECT_EQ(SignOf(e).sign(), nullptr);
    EXPECT_EQ(e.HpBg->Find("StateSign"), nullptr);
    VisionOf(e).Alert(glm::vec3(0, 0, 4));
    Frames(1);
    EXPECT_TRUE(AlertMarkShown(*world));
}

// The rays through the wall stop at its face, the others reach the full range.
TEST_F(EnemySigns, AConeStopsAtTheWallInFrontAndReachesItsRangeBesideIt) {
    Enemy& e = PistolBeforeAWall();
    VisionCone* cone = VisionOf(e).vision;
    ASSERT_NE(cone, nullptr);
    engine::FloorFan* fan = cone->fan();
    ASSERT_NE(fan, nullptr);
    ASSERT_EQ(fan->rim.size(), 25u);
    EXPECT_TRUE(cone->gameObject().activeInHierarchy());
    EXPECT_NEAR(fan->apex.x, 0, 1e-4f);
    EXPECT_NEAR(fan->apex.z, 0, 1e-4f);
    int stopped = 0;
    for (size_t i = 0; i < fan->rim.size(); ++i) {
        const float degrees = -60.0f + 5.0f * float(i);
        const float c = std::cos(glm::radians(degrees));
        const bool throughWall = std::abs(std::tan(glm::radians(degrees)) * 3.75f) < 0.5f;
        const float want = throughWall ? 3.75f / c : 12.0f;
        stopped += throughWall;
        EXPECT_NEAR(cone->reach(i), want, 0.02f) << degrees << " degrees";
        EXPECT_NEAR(fan->rim[i].y, 0.05f, 1e-4f) << "just above the floor";
        // along its own direction
        EXPECT_NEAR(std::atan2(fan->rim[i].x, fan->rim[i].z), glm::radians(degrees), 1e-3f) << degrees;
    }
    EXPECT_EQ(stopped, 3) << "straight ahead and 5 degrees to each side";

    // The enemy turns away from the wall: the next step's fan is whole.
    e.transform().SetEulerAngles({0, 180, 0});
    Frames(2);
    for (size_t i = 0; i < fan->rim.size(); ++i) EXPECT_NEAR(cone->reach(i), 12.0f, 0.02f) << i;
}

TEST_F(EnemySigns, AConeTakesItsStatesColourInEitherPaletteAndGoesAtTheDeath) {
    struct Case {
        bool colourSafe;
        glm::vec3 patrol, alerted;
        const char* what;
    };
    const Case cases[] = {{false, palette::kUsualPatrol, palette::kUsualAlerted, "usual"},
                          {true, palette::kSafePatrol, palette::kSafeAlerted, "colour-safe"}};
    PlayerOptions::SetVisionCones(true);
    float x = 0;
    for (const Case& c : cases) {
        PlayerOptions::SetColourSafeSigns(c.colourSafe);
        Enemy& e = Spawn("Pistol", {x += 20, 0, 0});
        Frames(2);
        VisionCone* cone = VisionOf(e).vision;
        ASSERT_NE(cone, nullptr) << c.what;
        ExpectColour(cone->fan()->color, c.patrol, c.what);
        EXPECT_NEAR(cone->fan()->color.a, 0.3f, 1e-4f) << "see-through";
        VisionOf(e).Alert(e.transform().position() + glm::vec3(0, 0, 4));
        Frames(2);
        ExpectColour(cone->fan()->color, c.alerted, c.what);
        e.Hit(1000000);
        Frames(1);
        EXPECT_FALSE(cone->gameObject().activeInHierarchy()) << c.what;
    }
}

TEST_F(EnemySigns, AConesRebuildTakesNothingFromTheHeap) {
    Enemy& e = PistolBeforeAWall();
    VisionCone* cone = VisionOf(e).vision;
    ASSERT_NE(cone, nullptr);
    const bool wasCounting = engine::AllocationCounter::counting();
    engine::AllocationCounter::SetCounting(true);
    const uint64_t before = engine::AllocationCounter::HeapAllocations();
    for (int i = 0; i < 100; ++i) {
        e.transform().SetEulerAngles({0, 3.6f * float(i), 0});
        cone->Rebuild();
    }
    const uint64_t made = engine::AllocationCounter::HeapAllocations() - before;
    engine::AllocationCounter::SetCounting(wasCounting);
    EXPECT_EQ(made, 0u);
}

// The same enemy before a long wall, once with the cones off and once on: off makes no cone
// and casts no ray of one; on casts its 25 rays every step, each meeting the wall.
TEST_F(EnemySigns, WithTheConesOffNoConeIsMadeAndNoRayOfOneIsCast) {
    Wall({0, 1.5f, 5}, {60, 3, 0.5f});
    const engine::PhysicsWorld& physics = *world->physics();
    auto shapeTestsOver = [&](Enemy& e, int frames) {
        const uint64_t before = physics.queryShapeTestCount();
        Frames(frames);
        (void)e;
        return physics.queryShapeTestCount() - before;
    };
    Enemy& off = Spawn("Pistol", {0, 0, 0});
    Frames(2);
    EXPECT_EQ(VisionOf(off).vision, nullptr);
    EXPECT_EQ(off.gameObject().GetComponentInChildren<engine::FloorFan>(true), nullptr) << "nothing made";
    const uint64_t withoutCone = shapeTestsOver(off, 30);
    world->Destroy(off.gameObject().parent());
    Frames(1);

    PlayerOptions::SetVisionCones(true);
    Enemy& on = Spawn("Pistol", {0, 0, 0});
    Frames(2);
    ASSERT_NE(VisionOf(on).vision, nullptr);
    const uint64_t withCone = shapeTestsOver(on, 30);
    const uint64_t steps = 25;  // 30 frames of 1/60 s in steps of 0.02 s
    EXPECT_GE(withCone - withoutCone, 25u * steps) << withCone << " against " << withoutCone;
}

}  // namespace
