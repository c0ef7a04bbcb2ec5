// The main scene as the game loads it: every manager registers itself, the references between
// its roots hold, and a whole world can be built and torn down twice in one process.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GameSession.h"
#include "game/level/MapManager.h"
#include "game/sdk/QuillSdk.h"
#include "game/ui/UIManager.h"

namespace {

// The second round would expose state that a first world leaves in static instances, such as a
// pointer to a destroyed manager.
TEST(MainScene, LoadsWithEveryManagerInPlaceTwiceInOneProcess) {
    for (int round = 0; round < 2; ++round) {
        // Opened outside the inner block so that it outlives the session, which is given only a
        // raw pointer. A new store each round means both rounds start on a fresh save, which is
        // why the default pistol is expected below.
        auto store = std::move(engine::KeyValueStore::Open(":memory:")).value();
        {
            game::GameSession session(game::GameSession::ContentSettings(), store.get());
            engine::World& world = session.world();
            engine::Status loaded = world.LoadScene("Main");
            ASSERT_TRUE(loaded.ok()) << loaded.error();
            world.Frame(1.0f / 60);
            EXPECT_FALSE(world.quitRequested()) << world.quitMessage();

            // ASSERT is used for the instances that are dereferenced next, so a missing manager
            // fails the test instead of crashing it.
            ASSERT_NE(game::GameManager::instance, nullptr);
            EXPECT_EQ(game::GameManager::instance->Player.get(), world.Find("Player"));
            EXPECT_NE(game::MapManager::instance, nullptr);
            // The guide level 0 plus levels 1 to 16, which is every number the folding can
            // produce.
            EXPECT_EQ(game::MapManager::instance->allLevelData.size(), 17u);
            ASSERT_NE(game::UIManager::instance, nullptr);
            EXPECT_TRUE(game::UIManager::instance->GameUI);
            ASSERT_NE(game::SoundManager::instance, nullptr);
            EXPECT_EQ(game::SoundManager::instance->PistolShoot, "audio/PistolShoot.wav");
            EXPECT_TRUE(game::SoundManager::instance->audioSource);
            EXPECT_TRUE(game::QuillSdk::HasInstance());
            EXPECT_EQ(store->GetString("UseGunName"), "PistolDefault");
        }
        // The session and its world ended with the block above, so the static instances must
        // already be cleared here.
        EXPECT_EQ(game::GameManager::instance, nullptr) << "managers let go when their world ends";
        EXPECT_EQ(game::SoundManager::instance, nullptr);
        EXPECT_FALSE(game::QuillSdk::HasInstance());
    }
}

}  // namespace
