// The start screen's shake setting in play: with it on, a hit on the soldier asks the device
// for a short rumble and a grenade's blast near him shakes the camera, the shake dying away to
// nothing; with it off, neither. Real grenades on the firing range beside the mini level.
#include <gtest/gtest.h>

#include "engine/platform/Rumble.h"
#include "game/player/CameraFollow.h"
#include "game/ui/StartUIManager.h"
#include "unit/projectiles/ProjectileRange.h"

namespace {

using projectile_test::BulletMaster;
using projectile_test::GameObject;
using projectile_test::GunType;
namespace Layer = game::Layer;

class ShakeSetting : public projectile_test::ProjectileRange {
protected:
    void SetShake(bool on) {
        game::StartUIManager& start = game::StartUIManager::GetInstance();
        if (start.isShake != on) start.SetShake();
    }
    game::CameraFollow& Camera() { return *game::CameraFollow::instance; }
    // An enemy grenade dropped onto the floor 3 from the soldier: it hits him and goes off.
    void EnemyBlastBesideTheSoldier() {
        PlacePlayer({kX + 3, 0.2f, 0});
        GameObject& grenade = Lob(GunType::EnemyGrenadeDefault, "EnemyGrenadeDefault", Layer::EnemyGrenade,
                                  {kX, 1, 0}, {0, -5, 0}, 5, BulletMaster::Enemy);
        ASSERT_TRUE(UntilPooled(grenade));
    }
};

TEST_F(ShakeSetting, OnAHitRumblesAndABlastShakesTheCameraOnlyWhileTheSettingIsOn) {
    ASSERT_NE(game::CameraFollow::instance, nullptr);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "shake on" : "shake off");
        SetShake(on);
        hits.clear();
        const long before = engine::Rumble::Shared().requests();
        EnemyBlastBesideTheSoldier();
        ASSERT_EQ(hits.size(), 1u) << "the soldier was hit";
        EXPECT_EQ(engine::Rumble::Shared().requests() - before, on ? 1 : 0);
        if (on) {
            EXPECT_GT(Camera().shakeAmplitude(), 0.1f);
            EXPECT_GT(glm::length(Camera().shakeOffset()), 0.0f);
        } else {
            EXPECT_EQ(Camera().shakeAmplitude(), 0.0f);
            EXPECT_EQ(Camera().shakeOffset(), glm::vec3(0));
        }
        // Whatever shook dies away within a second.
        Frames(60);
        EXPECT_EQ(Camera().shakeAmplitude(), 0.0f);
        EXPECT_EQ(Camera().shakeOffset(), glm::vec3(0));
    }
}

TEST_F(ShakeSetting, TheShakeFadesWithTheBlastsDistanceAndLeavesTheFollowWhereItWouldBe) {
    struct Case {
        float distance;
        float amplitude;
    };
    const float full = game::CameraFollow::kShakeAmplitude;
    for (const Case c : {Case{2, full}, Case{13, full * 0.5f}, Case{25, 0}}) {
        SCOPED_TRACE(c.distance);
        PlacePlayer({kX, 0.2f, 0});
        Frames(60);  // anything before has died away
        Camera().ShakeFrom({kX + c.distance, 0, 0});
        EXPECT_NEAR(Camera().shakeAmplitude(), c.amplitude, 1e-4f);
    }
    // The follow goes on from where it put the camera: once the shake is over the camera is
    // where it would have been without one.
    PlacePlayer({kX, 0.2f, 0});
    Frames(120);
    const glm::vec3 still = Camera().transform().position();
    Camera().ShakeFrom({kX, 0, 0});
    Frames(60);
    EXPECT_LT(glm::distance(Camera().transform().position(), still), 1e-3f);
}

}  // namespace
