/*
 * Assembles a runnable game: opens an in-memory save if none is given, builds the World and its
 * modules, then attaches the save.
 */
#include "game/core/GameSession.h"

#include <stdexcept>

#include "engine/store/KeyValueStore.h"
#include "game/core/GameData.h"
#include "game/core/GameWorld.h"

namespace game {

engine::WorldSettings GameSession::ContentSettings() {
    engine::WorldSettings settings;
    settings.contentRoot = STILLFIRE_CONTENT_DIR;
    settings.generatedRoot = STILLFIRE_GENERATED_DIR;
    return settings;
}

GameSession::GameSession(engine::WorldSettings settings, engine::KeyValueStore* store) {
    if (!store) {
        auto opened = engine::KeyValueStore::Open(":memory:");
        if (!opened) throw std::runtime_error("in-memory save: " + opened.error());
        ownedStore_ = std::move(*opened);
        store = ownedStore_.get();
    }
    store_ = store;
    world_ = std::make_unique<engine::World>(std::move(settings));
    modules_ = std::make_unique<GameWorld>(*world_);
    world_->SetStore(store_);
    GameData::ResetInstance();
}

// The modules were built on the World, so they go first. The singleton is reset last, which also
// drops one made during the teardown.
GameSession::~GameSession() {
    modules_.reset();
    world_.reset();
    GameData::ResetInstance();
}

}  // namespace game
