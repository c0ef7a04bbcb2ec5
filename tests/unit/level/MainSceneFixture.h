#pragma once
// The main scene as the game runs it - its managers, the game's engine modules, an in-memory
// save - for tests of the level flow. The first frame builds the current mini level.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameData.h"
#include "game/core/GameSession.h"
#include "game/core/GameWorld.h"

namespace testing_support {

class MainSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store = OpenStore();
        ASSERT_NE(store, nullptr);
        PrepareSave(*store);
        session = std::make_unique<game::GameSession>(game::GameSession::ContentSettings(), store.get());
        world = &session->world();
        modules = &session->modules();
        engine::Status loaded = world->LoadScene("Main");
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        BeforeFirstFrame();
        world->Frame(kFrame);
        ASSERT_FALSE(world->quitRequested()) << world->quitMessage();
    }
    void TearDown() override {
        modules = nullptr;
        world = nullptr;
        session.reset();
    }
    // The save the game plays on (a test overrides it to play on a file).
    virtual std::unique_ptr<engine::KeyValueStore> OpenStore() {
        return std::move(engine::KeyValueStore::Open(":memory:")).value();
    }
    // Saved progress to start from (a test overrides it to start elsewhere than the guide level).
    virtual void PrepareSave(engine::KeyValueStore&) {}
    // Objects a test adds to the loaded scene before the managers' first frame opens screens.
    virtual void BeforeFirstFrame() {}

    void Frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i) world->Frame(seconds);
    }
    // Frames until `done` holds or `seconds` of frames have run; true when it held.
    template <class Pred>
    bool RunUntil(Pred done, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            world->Frame(kFrame);
        }
        return done();
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<game::GameSession> session;
    engine::World* world = nullptr;
    game::GameWorld* modules = nullptr;
};

}  // namespace testing_support
