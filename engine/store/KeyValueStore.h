#pragma once
// The player's saved progress on disk: integers and strings under text keys, one row per key.
//
// Every set is its own committed write, so a value whose set has returned survives the
// process being killed. The write-ahead log is never checkpointed behind the game's back:
// call Checkpoint() at quiet moments (transitions, screens), never in the middle of a fight.
//
// Reads are served from a write-through cache: once a key has been read or written, reading
// it again costs no query and no heap allocation, so enemies can read saved keys every frame.
//
// One key has two independent columns: SetInt changes only the integer, SetString only the
// string. GetInt reads the integer (0 if it was never set), GetString the string ("" if it was
// never set), whatever the other column holds.
//
// Main thread only.
#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Expected.h"

namespace engine {

class KeyValueStore {
public:
    // Opens (or creates, with its folders) the store at `path`; ":memory:" gives a store that
    // lives only as long as the object, for tests. A file that is damaged or is not a save
    // file is moved aside next to itself (kept, never overwritten), a fresh store is started
    // and one line on stderr says so. A file that cannot be opened or created at all (a
    // folder without write permission, a read-only file) is an Error.
    static Expected<std::unique_ptr<KeyValueStore>> Open(const std::filesystem::path& path);

    // $XDG_DATA_HOME/stillfire/save.db, else $HOME/.local/share/stillfire/save.db.
    static std::filesystem::path DefaultPath();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int GetInt(std::string_view key);
    // The reference stays valid for the store's lifetime; it shows the key's latest string.
    const std::string& GetString(std::string_view key);
    bool HasKey(std::string_view key);

    // A failed write (disk full, file locked, I/O error) leaves the old value in place, both
    // on disk and in the cache, and prints one line on stderr for the first failure of each
    // kind; later failures of that kind are only counted (failedWrites()).
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    // Forgets every key (a reset of the saved progress).
    void DeleteAll();

    // Copies the write-ahead log into the database file and truncates the log to zero bytes.
    // Takes a few milliseconds with a long log: call it at quiet moments only.
    Status Checkpoint();

    const std::filesystem::path& path() const { return path_; }
    size_t failedWrites() const { return failedWrites_; }

    struct Connection;  // the database behind the store, defined in the .cpp only

private:

    struct Entry {
        int i = 0;
        std::string s;
        bool exists = false;  // a row for the key is on disk
    };
    // Heterogeneous lookup: finding a key by string_view builds no std::string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
    };

    KeyValueStore(std::filesystem::path path, std::unique_ptr<Connection> connection);

    // The cached entry for `key`, loaded from disk on first use; null if the read failed.
    Entry* Find(std::string_view key);
    // Reports a failed operation on stderr, once per kind of failure.
    void ReportFailure(std::string_view action, std::string_view key, int code);

    std::filesystem::path path_;
    std::unique_ptr<Connection> connection_;
    // Node-based, so references handed out by GetString stay valid while keys are added.
    std::unordered_map<std::string, Entry, KeyHash, KeyEqual> cache_;
    std::array<bool, 256> reportedFailure_{};  // by primary result code
    size_t failedWrites_ = 0;
};

}  // namespace engine
