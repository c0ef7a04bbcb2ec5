#pragma once
// Loads one data table by resource name and parses it. A table that cannot be read or does
// not hold what the game needs stops the start-up with its message instead of failing later.
#include "engine/core/World.h"

namespace game {

template <class Table, class Parse>
bool LoadTableOrQuit(const char* name, Table& out, Parse parse) {
    engine::World& world = engine::World::Current();
    auto text = world.resources().LoadText(name);
    if (!text) {
        world.RequestQuit(1, text.error());
        return false;
    }
    auto parsed = parse(*text);
    if (!parsed) {
        world.RequestQuit(1, parsed.error());
        return false;
    }
    out = std::move(*parsed);
    return true;
}

}  // namespace game
