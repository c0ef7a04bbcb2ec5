/*
 * Holds one append stream for the object's lifetime and writes each document to it as a line; a
 * failed open leaves the handle null, which turns Append into a no-op.
 */
#include "app/host/AnalyticsLog.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/store/KeyValueStore.h"

namespace app {

AnalyticsLog::AnalyticsLog(const std::filesystem::path& path) {
    std::error_code ignored;
    // This overload reports through the error code instead of throwing; if the folder is still
    // missing, fopen below fails and prints the reason.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    file_ = std::fopen(path.c_str(), "ab");
    if (!file_)
        std::fprintf(stderr, "stillfire: analytics not written: cannot open %s: %s\n", path.c_str(),
                     std::strerror(errno));
}

AnalyticsLog::~AnalyticsLog() {
    if (file_) std::fclose(file_);
}

void AnalyticsLog::Append(std::string_view document) {
    if (!file_) return;
    std::fwrite(document.data(), 1, document.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

// "saves/a.db" gives "saves/analytics.jsonl"; an empty path and ":memory:" both take the folder of
// the store's default path.
std::filesystem::path DefaultAnalyticsPath(const std::string& savePath) {
    const bool inMemory = savePath == ":memory:";
    const std::filesystem::path save =
        savePath.empty() || inMemory ? engine::KeyValueStore::DefaultPath() : std::filesystem::path(savePath);
    return save.parent_path() / "analytics.jsonl";
}

}  // namespace app
