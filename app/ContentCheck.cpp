/*
 * Runs the content validator over one content root and turns its report into terminal output and a
 * process exit code, with the faults alone deciding between failure and the summary of counts.
 */
#include "app/ContentCheck.h"

#include <cstdio>
#include <filesystem>

#include "game/content/ContentValidator.h"

namespace app {

int ValidateContentCommand(const RunOptions& options) {
    // An empty contentDir falls back to the directory fixed at build time. The generated directory
    // passed below has no such override.
    const std::filesystem::path root =
        options.contentDir.empty() ? std::filesystem::path(STILLFIRE_CONTENT_DIR) : std::filesystem::path(options.contentDir);
    const game::ContentReport report = game::ValidateContent(root, STILLFIRE_GENERATED_DIR);
    for (const std::string& fault : report.faults) std::printf("%s\n", fault.c_str());
    if (!report.faults.empty()) {
        std::printf("stillfire: %zu fault%s in %s\n", report.faults.size(), report.faults.size() == 1 ? "" : "s",
                    root.string().c_str());
        return 1;
    }
    std::printf("stillfire: content OK (%d tables, %d templates, %d animations, %d level maps, %d pictures, %d sounds)\n",
                report.tables, report.templates, report.animations, report.levelMaps, report.pictures, report.sounds);
    return 0;
}

}  // namespace app
