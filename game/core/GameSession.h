#pragma once
// The game set up to run, the one way the program, the tests and the benchmarks make it: a
// World with the game's engine modules (GameWorld) and the save, the game's saved-progress
// singleton reset for it. Destroyed, it takes the modules and the World down before the save
// and resets the singleton again, so the next session starts clean.
#include <memory>

#include "engine/core/World.h"

namespace engine {
class KeyValueStore;
}

namespace game {

class GameWorld;

class GameSession {
public:
    // The settings for the build's own content and its generated sprites and sounds.
    static engine::WorldSettings ContentSettings();

    // A session on `store` (not owned: it outlives the session), or on a fresh in-memory save
    // of its own when none is given.
    explicit GameSession(engine::WorldSettings settings, engine::KeyValueStore* store = nullptr);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::World& world() { return *world_; }
    GameWorld& modules() { return *modules_; }
    engine::KeyValueStore& store() { return *store_; }

private:
    std::unique_ptr<engine::KeyValueStore> ownedStore_;
    engine::KeyValueStore* store_ = nullptr;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<GameWorld> modules_;
};

}  // namespace game
