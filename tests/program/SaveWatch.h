#pragma once
// Watching a running game's save from outside, read-only, as SQLite itself sees it: for tests
// that act on a game once it has reached a point of play rather than after a fixed time, so
// they hold on a slow or loaded machine.
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace program_test {

// The integer stored under `key`, or nothing while the save or the key is not there yet.
inline std::optional<long long> SavedInt(const std::filesystem::path& save, const std::string& key) {
    if (!std::filesystem::exists(save)) return std::nullopt;
    sqlite3* db = nullptr;
    std::optional<long long> value;
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 200);
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT i FROM kv WHERE k = ?", -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_int64(s, 0);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return value;
}

// Waits until the save holds `key` at `atLeast` or more; false after `seconds`.
inline bool WaitForSavedInt(const std::filesystem::path& save, const std::string& key, long long atLeast,
                            double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (const auto v = SavedInt(save, key); v && *v >= atLeast) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace program_test
