#pragma once
// The stand-in host's analytics upload: every document the game reports becomes one line of a
// JSON-lines file, appended and flushed at once, so that a killed run keeps what it reported.
// A file that cannot be opened costs one line on stderr naming it; play goes on without it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace app {

class AnalyticsLog {
public:
    explicit AnalyticsLog(const std::filesystem::path& path);
    ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    void Append(std::string_view document);
    bool open() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};

// Where analytics go when no file is named: "analytics.jsonl" in the save's folder; a save
// kept in memory has no folder, so the user's data directory, where the save would be.
std::filesystem::path DefaultAnalyticsPath(const std::string& savePath);

}  // namespace app
