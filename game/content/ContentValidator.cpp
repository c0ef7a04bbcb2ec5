/*
 * Sets up a world over the two content folders, runs the checks on it one after another and hands
 * back the report they filled together. A fault does not stop the run.
 */
#include "game/content/ContentValidator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/content/ContentChecker.h"

namespace game {

namespace fs = std::filesystem;

namespace {

engine::WorldSettings Settings(const fs::path& contentRoot, const fs::path& generatedRoot) {
    engine::WorldSettings s;
    s.contentRoot = contentRoot;
    s.generatedRoot = generatedRoot;
    return s;
}

}  // namespace

ContentChecker::ContentChecker(const fs::path& contentRoot, const fs::path& generatedRoot)
    : root_(contentRoot), world_(Settings(contentRoot, generatedRoot)), modules_(world_) {}

// CheckTables comes first because it fills levels_. The report is moved out at the end, so a
// checker is good for one run.
ContentReport ContentChecker::Run() {
    CheckTables();
    CheckTemplates();
    CheckAnimations();
    CheckMainScene();
    CheckLifts();
    CheckLevels();
    CheckPictures();
    CheckSounds();
    return std::move(report_);
}

// Null when the template does not load. No fault is added here, since CheckTemplates reports the
// files under prefabs.
const engine::GameObject* ContentChecker::Template(const std::string& path) {
    auto loaded = world_.resources().LoadTemplate(path);
    return loaded ? *loaded : nullptr;
}

// Gives names relative to the folder and without extension: prefabs/ui/Menu.json becomes
// "ui/Menu". A missing folder gives an empty list.
std::vector<std::string> ContentChecker::ResourcesUnder(const char* folder, const char* extension) const {
    std::vector<std::string> paths;
    const fs::path dir = root_ / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return paths;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
        fs::path rel = fs::relative(entry.path(), dir, ec);
        rel.replace_extension();
        paths.push_back(rel.generic_string());
    }
    // Directory order is unspecified; sorting keeps the order of faults stable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

ContentReport ValidateContent(const fs::path& contentRoot, const fs::path& generatedRoot) {
    return ContentChecker(contentRoot, generatedRoot).Run();
}

}  // namespace game
