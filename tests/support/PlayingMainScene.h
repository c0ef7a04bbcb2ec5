#pragma once
// The main scene as the game runs it, with an in-memory save, after its first frame: where the
// benchmarks that play and the busy fight start.
#include <memory>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameSession.h"
#include "game/core/GameWorld.h"

namespace support {

struct PlayingMainScene {
    PlayingMainScene() {
        store = std::move(engine::KeyValueStore::Open(":memory:")).value();
        session = std::make_unique<game::GameSession>(game::GameSession::ContentSettings(), store.get());
        world = &session->world();
        modules = &session->modules();
        ok = world->LoadScene("Main").ok();
        if (ok) world->Frame(1.0f / 60);
        ok = ok && !world->quitRequested();
    }
    std::unique_ptr<engine::KeyValueStore> store;  // made first, so it outlives the session
    std::unique_ptr<game::GameSession> session;
    engine::World* world = nullptr;
    game::GameWorld* modules = nullptr;
    bool ok = false;
};

}  // namespace support
