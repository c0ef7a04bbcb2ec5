/*
 * Lists a save's backups or puts one back, and turns the outcome into an exit code.
 * SaveBackupsCommand settles which save is meant and passes its path to one of two helpers, which
 * leave the file work to SaveBackups and word the result.
 */
#include "app/SaveBackupsCommand.h"

#include <cstdio>
#include <filesystem>

#include "engine/store/KeyValueStore.h"
#include "engine/store/SaveBackups.h"

namespace app {

namespace {

using engine::SaveBackups;

int ListBackups(const std::filesystem::path& save) {
    // Nothing is sorted here: the heading's "newest first" rests on the order List returns. An
    // empty list is still a success.
    const auto backups = SaveBackups::List(save);
    const std::string folder = SaveBackups::FolderOf(save).string();
    if (backups.empty()) {
        std::printf("no backups of \"%s\" in \"%s\" (one is made at each level won)\n", save.c_str(), folder.c_str());
        return 0;
    }
    std::printf("backups of \"%s\" in \"%s\", newest first:\n", save.c_str(), folder.c_str());
    for (const SaveBackups::File& backup : backups) {
        // An empty string means no damage, so the last two fields print "ok" and nothing, or
        // "damaged: " and the reason.
        const std::string damage = SaveBackups::Damage(backup.path);
        std::printf("%s  %s  %ju bytes  %s%s\n", backup.name.c_str(), SaveBackups::Describe(backup.taken).c_str(),
                    backup.bytes, damage.empty() ? "ok" : "damaged: ", damage.c_str());
    }
    return 0;
}

int RestoreBackup(const std::filesystem::path& save, const std::string& name) {
    auto restored = SaveBackups::RestoreByName(save, name);
    if (!restored) {
        std::fprintf(stderr, "stillfire: cannot restore the save: %s\n", restored.error().c_str());
        return 1;
    }
    const std::string aside = restored->movedAside ? " (the save that was there is kept as \"" +
                                                         restored->movedAside->string() + "\")"
                                                   : "";
    std::fprintf(stderr, "stillfire: restored the backup \"%s\" of %s to \"%s\"%s\n", name.c_str(),
                 SaveBackups::Describe(restored->backup.taken).c_str(), save.c_str(), aside.c_str());
    return 0;
}

}  // namespace

int SaveBackupsCommand(const RunOptions& options) {
    // Tested before the option becomes a path, or it would be taken for a file name.
    if (options.savePath == ":memory:") {
        std::fprintf(stderr, "stillfire: a save kept in memory (\":memory:\") has no backups\n");
        return 1;
    }
    const std::filesystem::path save =
        options.savePath.empty() ? engine::KeyValueStore::DefaultPath() : std::filesystem::path(options.savePath);
    // Listing wins when both are asked for; otherwise restoreSave must already name a backup.
    return options.listBackups ? ListBackups(save) : RestoreBackup(save, options.restoreSave);
}

}  // namespace app
