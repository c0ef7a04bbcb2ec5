#include "game/level/map/LevelZones.h"

#include <array>
#include <charconv>

#include "game/core/GameLook.h"
#include "game/core/Layers.h"

namespace game {

namespace {

// The harbour is the game's own look: the colours handed to the renderer at load.
ZoneColours GameColours() {
    const engine::SceneLook look = GameSceneLook();
    auto of = [&](int layer) { return look.layers[static_cast<size_t>(layer)]; };
    return {of(Layer::Ground).top, of(Layer::Slope).top, of(Layer::Wall).side, of(Layer::Wall).top, of(Layer::Cover).side};
}

const std::array<LevelZone, kZoneCount>& Zones() {
    static const std::array<LevelZone, kZoneCount> zones{{
        {1, "harbour", GameColours(), "", ""},
        // Sand underfoot, adobe walls with sun-bleached tops; stone blocks stand tall, sandbags
        // lie low.
        {2,
         "desert base",
         {{0.86f, 0.77f, 0.58f}, {0.92f, 0.85f, 0.68f}, {0.36f, 0.27f, 0.19f}, {0.64f, 0.50f, 0.34f}, {0.72f, 0.66f, 0.54f}},
         "Props/Desert/StoneBlock",
         "Props/Desert/Sandbags"},
        // Trodden snow, blue-grey timber walls with frosted tops (grey enough that the walls
        // stand out from the snow); supply crates under snow stand tall, log barricades lie low.
        {3,
         "snow outpost",
         {{0.89f, 0.92f, 0.95f}, {0.95f, 0.97f, 0.99f}, {0.29f, 0.34f, 0.43f}, {0.66f, 0.72f, 0.80f}, {0.42f, 0.29f, 0.18f}},
         "Props/Snow/SupplyCrate",
         "Props/Snow/LogBarricade"},
        // Pale paving between indigo blocks; lit street kiosks stand tall, striped road barriers
        // lie low.
        {4,
         "night city",
         {{0.76f, 0.76f, 0.82f}, {0.84f, 0.84f, 0.90f}, {0.24f, 0.23f, 0.43f}, {0.56f, 0.53f, 0.78f}, {0.40f, 0.40f, 0.50f}},
         "Props/City/Kiosk",
         "Props/City/RoadBarrier"},
    }};
    return zones;
}

}  // namespace

int ZoneOfLevel(int level) {
    if (level <= 0) return 1;
    return (level - 1) / kLevelsPerZone % kZoneCount + 1;
}

int LevelOfMapName(std::string_view mapName) {
    constexpr std::string_view prefix = "Level";
    if (mapName.substr(0, prefix.size()) != prefix) return -1;
    const std::string_view rest = mapName.substr(prefix.size());
    int level = -1;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), level);
    if (error != std::errc() || end == rest.data() || end == rest.data() + rest.size() || *end != '_') return -1;
    int mini = -1;
    const auto [last, miniError] = std::from_chars(end + 1, rest.data() + rest.size(), mini);
    if (miniError != std::errc() || last != rest.data() + rest.size() || level < 0 || mini < 0) return -1;
    return level;
}

const LevelZone& Zone(int number) {
    const auto& zones = Zones();
    return zones[number >= 1 && number <= kZoneCount ? number - 1 : 0];
}

const LevelZone& ZoneOfMap(std::string_view mapName) { return Zone(ZoneOfLevel(LevelOfMapName(mapName))); }

}  // namespace game
