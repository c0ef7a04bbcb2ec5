#pragma once
// The main scene as the game runs it, with an in-memory save, for benchmarks that play.
#include <memory>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameData.h"
#include "game/core/GameWorld.h"

namespace bench {

struct MainScene {
    MainScene() {
        store = std::move(engine::KeyValueStore::Open(":memory:")).value();
        engine::WorldSettings settings;
        settings.contentRoot = STILLFIRE_CONTENT_DIR;
        settings.generatedRoot = STILLFIRE_GENERATED_DIR;  // sprites and sounds the build made
        world = std::make_unique<engine::World>(settings);
        modules = std::make_unique<game::GameWorld>(*world);
        world->SetStore(store.get());
        game::GameData::ResetInstance();
        ok = world->LoadScene("Main").ok();
        if (ok) world->Frame(1.0f / 60);
        ok = ok && !world->quitRequested();
    }
    ~MainScene() {
        modules.reset();
        world.reset();
        game::GameData::ResetInstance();
    }
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<game::GameWorld> modules;
    bool ok = false;
};

}  // namespace bench
