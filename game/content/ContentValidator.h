#pragma once
// The content check behind `stillfire --validate-content`: every table row, template,
// animation controller and level map against what the game will look up, each fault named
// with its file and member or line.
#include <filesystem>
#include <string>
#include <vector>

namespace game {

struct ContentReport {
    std::vector<std::string> faults;  // "file: where: what", in the order found
    int tables = 0;
    int templates = 0;
    int animations = 0;
    int levelMaps = 0;
    int pictures = 0;  // sprite names that templates and tables use, each found and read
    int sounds = 0;    // sound files, each decoded
};

ContentReport ValidateContent(const std::filesystem::path& contentRoot, const std::filesystem::path& generatedRoot);

}  // namespace game
