// Bakes the navmesh of every level map at build time:
//   stillfire_navbake OUT_DIR MAP_NAME...      (MAP_NAME as "Level3_1")
// writes OUT_DIR/<MAP_NAME>.nav from the map's template as the game's content makes it, so a
// mini level is built without building its navmesh. The game uses a bake only when the boxes
// of the level it has just built are exactly those the bake was made from.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshBake.h"
#include "game/core/GameSession.h"
#include "game/level/LevelNavigation.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR MAP_NAME...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    game::GameSession session(game::GameSession::ContentSettings());
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string templatePath = std::string("LevelScene/") + argv[i];
        auto level = session.world().resources().LoadTemplate(templatePath);
        if (!level) {
            std::fprintf(stderr, "%s: %s\n", argv[i], level.error().c_str());
            ++failures;
            continue;
        }
        auto bake = game::BakeLevelNavMesh(**level);
        if (!bake) {
            std::fprintf(stderr, "%s: no navmesh: %s\n", argv[i], bake.error().c_str());
            ++failures;
            continue;
        }
        const std::filesystem::path file =
            out / std::filesystem::path(game::LevelNavBakePath(templatePath)).filename();
        if (engine::Status written = engine::WriteNavBake(file, *bake); !written) {
            std::fprintf(stderr, "%s\n", written.error().c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
