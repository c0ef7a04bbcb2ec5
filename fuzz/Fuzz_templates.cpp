// Any text given as a template either loads or fails with a message, and a loaded one can be
// copied into a world and torn down again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

namespace {
// A world as the game has it: with a save, which the game's components read when they are made.
// Made once and never torn down: at exit the engine's handle tables may already be gone.
engine::World& TheWorld() {
    static engine::KeyValueStore* store = std::move(engine::KeyValueStore::Open(":memory:")).value().release();
    static engine::World* world = [] {
        auto* made = new engine::World(engine::WorldSettings{});
        made->SetStore(store);
        return made;
    }();
    return *world;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::World& world = TheWorld();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto loaded = engine::TemplateLoader::FromText(text, "fuzz.json", world.resources());
    if (loaded) world.Destroy(world.Instantiate(**loaded));
    return 0;
}
