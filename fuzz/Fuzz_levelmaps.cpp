// Any text given as a level map either parses and expands into a template description, or
// fails with a message naming the line; it never crashes, hangs or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/level/map/LevelMap.h"
#include "game/level/map/LevelMapTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto map = game::ParseLevelMap(text, "levels/Fuzz_0.map");
    if (map) {
        const nlohmann::json tree = game::ExpandLevelMap(*map);
        (void)tree.size();
    }
    return 0;
}
