/*
 * Builds names beside an existing file and moves that file, with its SQLite side files, to an
 * unused name. MoveAside makes one timestamped base, probes candidates through Taken and renames
 * to the first free one, returning failures as an Error.
 */
#include "engine/store/SaveFiles.h"

#include <ctime>
#include <system_error>

namespace fs = std::filesystem;

namespace engine::save_files {

namespace {

std::string LocalTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// SQLite finds these by the database's name plus the suffix, so they have to move with it.
constexpr std::string_view kLogs[] = {"-wal", "-shm", "-journal"};

}  // namespace

std::string Quoted(const fs::path& path) {
    std::string text;
    text.reserve(path.native().size() + 2);
    text.append(1, '"').append(path.native()).append(1, '"');
    return text;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

bool Taken(const fs::path& path) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts.
    return fs::exists(fs::symlink_status(path, ec));
}

Expected<fs::path> MoveAside(const fs::path& file, std::string_view tag) {
    const std::string base = std::string(tag) + LocalTimestamp();
    for (int n = 1;; ++n) {
        const fs::path target = WithSuffix(file, n == 1 ? base : base + "-" + std::to_string(n));
        // A stray log at the target name rules it out too, since SQLite could take it for the
        // moved database's own.
        bool free = !Taken(target);
        for (std::string_view log : kLogs) free = free && !Taken(WithSuffix(target, log));
        if (!free) continue;
        std::error_code ec;
        fs::rename(file, target, ec);
        if (ec) return Error{"cannot move it to " + Quoted(target) + ": " + ec.message()};
        for (std::string_view log : kLogs) {
            if (!Taken(WithSuffix(file, log))) continue;
            fs::rename(WithSuffix(file, log), WithSuffix(target, log), ec);
            if (ec) {
                return Error{"cannot move " + Quoted(WithSuffix(file, log)) + " to " +
                             Quoted(WithSuffix(target, log)) + ": " + ec.message()};
            }
        }
        return target;
    }
}

}  // namespace engine::save_files
