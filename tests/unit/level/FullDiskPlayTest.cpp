// A disk that fills up during play must never freeze the game: the mini level cleared while
// nothing could be saved still leads to the next one, the player is told once, and once there is
// room the save holds what play reached.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GameState.h"
#include "game/level/MapManager.h"
#include "game/ui/UIManager.h"
#include "unit/level/MainSceneFixture.h"
#include "unit/support/FullDisk.h"

namespace {

namespace fs = std::filesystem;
using game::GameManager;
using game::MapManager;

class FullDiskPlay : public testing_support::MainSceneFixture {
protected:
    std::unique_ptr<engine::KeyValueStore> OpenStore() override {
        folder = fs::temp_directory_path() / ("stillfire-full-disk-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        auto opened = engine::KeyValueStore::Open(folder / "save.db");
        return opened.ok() ? std::move(opened).value() : nullptr;
    }
    void TearDown() override {
        MainSceneFixture::TearDown();
        store.reset();
        fs::remove_all(folder);
    }
    // Clears the mini level and walks the character into its end lift.
    void ClearAndRideOn() {
        GameManager& gm = *GameManager::instance;
        gm.gameState = game::GameState::Start;
        for (int i = gm.EnemyNum; i > 0; --i) gm.EnemyDeath();
        Frames(60);
        engine::GameObject* point = MapManager::instance->end->FindInDescendants("Point_Player");
        ASSERT_NE(point, nullptr);
        gm.Player->transform().SetPosition(point->transform().position());
    }
    std::string TipText() {
        engine::GameObject* tip = game::UIManager::instance->TipUI.get();
        if (!tip || !tip->activeSelf()) return "";
        return tip->Find(game::UIManager::kTipText)->GetComponent<engine::Text>()->text;
    }

    tests::FullDisk disk;  // installed before the store opens its file
    fs::path folder;
};

TEST_F(FullDiskPlay, TheNextMiniLevelIsBuiltAndTheSaveCatchesUpWhenThereIsRoom) {
    ASSERT_EQ(MapManager::instance->levelModel->name(), "Level0_0");
    ::testing::internal::CaptureStderr();
    disk.SetFull(true);
    ClearAndRideOn();
    ASSERT_TRUE(RunUntil([&] { return MapManager::instance->levelModel && MapManager::instance->levelModel->name() == "Level0_1"; },
                         8.0f))
        << "play goes on to the next mini level, not the same one again";
    EXPECT_GT(disk.refusedWrites(), 0);
    EXPECT_TRUE(store->behind());
    EXPECT_EQ(game::GameData::GetInstance().MiniLevelNum(), 1);
    EXPECT_EQ(TipText(), game::UIManager::kSaveBehindTip);

    // Room again: the next checkpoint (the next transition) or write saves what waited.
    disk.SetFull(false);
    ASSERT_TRUE(store->Checkpoint().ok());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(store->behind()) << err;
    auto reader = engine::KeyValueStore::Open(folder / "save.db");
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ((*reader)->GetInt("MiniLevelNum"), 1) << "the save holds the mini level play reached";
}

}  // namespace
