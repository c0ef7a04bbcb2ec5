#pragma once
// The player's saved progress on disk: integers and strings under text keys, one row per key.
//
// Every set is its own committed write, so a value whose set has returned survives the
// process being killed. Values that only make sense together (a win's level count, rewards
// and gun) are written inside a WriteGroup: one transaction, so a killed process keeps all of
// them or none. The write-ahead log is never checkpointed behind the game's back:
// call Checkpoint() at quiet moments (transitions, screens), never in the middle of a fight.
//
// Reads are served from a write-through cache: once a key has been read or written, reading
// it again costs no query and no heap allocation, so enemies can read saved keys every frame.
// Writing a key again allocates nothing either: the statements are prepared once, and the
// database library's blocks are kept and reused (LibraryAllocations.cpp), so a coin's save in
// a fight takes nothing from the heap while each set is still committed before it returns.
//
// One key has two independent columns: SetInt changes only the integer, SetString only the
// string. GetInt reads the integer (0 if it was never set), GetString the string ("" if it was
// never set), whatever the other column holds.
//
// Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Expected.h"

namespace engine {

class KeyValueStore {
public:
    // While one lives, the store's sets are parts of one write that is committed when the
    // outermost group ends: on disk the group is whole or absent. Reads inside the group see
    // its sets at once. A group made inside another joins it. A group that cannot be saved
    // (the file is locked, a write failed) is dropped whole: the cache goes back to the values
    // from before the group, the failure is reported as for a single set, and the group's
    // later sets are refused, so that none of them is ever saved on its own.
    class WriteGroup {
    public:
        explicit WriteGroup(KeyValueStore& store) : store_(store) { store_.BeginGroup(); }
        ~WriteGroup() { store_.EndGroup(); }
        WriteGroup(const WriteGroup&) = delete;
        WriteGroup& operator=(const WriteGroup&) = delete;

    private:
        KeyValueStore& store_;
    };

    // Opens (or creates, with its folders) the store at `path`; ":memory:" gives a store that
    // lives only as long as the object, for tests. A file that is damaged or is not a save
    // file is moved aside next to itself (kept, never overwritten) and replaced by the newest
    // of its backups (SaveBackups.h) that passes the library's integrity check, with one line
    // on stderr naming it (and one for each damaged backup passed over); with no good backup
    // a fresh store is started and one line says so. A file that cannot be opened or created
    // at all (a folder without write permission, a read-only file) is an Error.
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

    // A failed write (file locked, I/O error) leaves the old value in place, both on disk and
    // in the cache, and prints one line on stderr for the first failure of each kind; later
    // failures of that kind are only counted (failedWrites()).
    //
    // A full disk is different: the game must go on with the values it set, or it would play
    // the same mini level for ever. The new value is kept in the cache and the store falls
    // behind: the values not yet saved are written, all in one commit, at the next write or
    // checkpoint that finds room. A group's sets join them whole.
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    // Forgets every key (a reset of the saved progress).
    void DeleteAll();

    // Copies the write-ahead log into the database file and truncates the log to zero bytes.
    // Takes a few milliseconds with a long log: call it at quiet moments only.
    Status Checkpoint();

    // Values set but not yet saved, after a full disk; what `onFallingBehind` is told of.
    bool behind() const { return behind_; }
    size_t pendingWrites() const { return pendingKeys_.size() + (pendingDeleteAll_ ? 1 : 0); }
    // Called once each time the store falls behind (a full disk), e.g. to tell the player.
    void SetBehindListener(std::function<void()> onFallingBehind) { onFallingBehind_ = std::move(onFallingBehind); }
    // Caps the save file at `pages` pages of the library (0: no cap), as a small disk would:
    // for trying a full disk without filling one.
    void LimitPages(int pages);

    // Backups: the program installs the service (SaveBackups::KeepFor) and the game asks for
    // a backup where one is worth having (a level won). A request made inside a write group
    // is carried out once the outermost group has ended, so a backup holds a group whole or
    // not at all. Without a service (":memory:", tests) a request does nothing.
    void SetBackupService(std::function<void()> backUp) { backUp_ = std::move(backUp); }
    void RequestBackup();

    const std::filesystem::path& path() const { return path_; }
    // Sets (and DeleteAll calls) that did not reach the disk, counting every set of a group
    // that was dropped.
    size_t failedWrites() const { return failedWrites_; }
    // Writes committed to the file: each single set, each DeleteAll and each whole group
    // counts one.
    size_t commits() const { return commits_; }
    bool inGroup() const { return groupDepth_ > 0; }
    // Heap blocks the database library has taken since the program started (through its
    // own allocator, which operator new counters do not see); for tests and benchmarks.
    static uint64_t libraryAllocationCount();

    struct Connection;  // the database behind the store, defined in the .cpp only

private:
    // A stored number as the game's int, clamped (with a line) when it lies outside.
    int ClampedToInt(std::string_view key, int64_t stored) const;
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

    using CacheNode = std::pair<const std::string, Entry>;

    // Reads `key`'s row from the file into `entry`; the result code.
    int Load(std::string_view key, Entry& entry);
    // The cached entry for `key`, loaded from disk on first use; null if the read failed.
    CacheNode* Find(std::string_view key);
    enum class Statement { SetInt, SetString, DeleteAll };
    // Runs a prepared write (bound by the caller) as a single commit or as part of the open
    // group; false when it did not go through, which has been counted and reported.
    bool Write(Statement statement, std::string_view key, std::string_view action);
    // Keeps what `node` held before the open group first changed it.
    void RememberBeforeGroup(CacheNode& node);

    void BeginGroup();
    void EndGroup();
    // Drops the open group's transaction and puts the cache back as it was before the group;
    // its sets so far are counted as failed, and later sets of the group are refused.
    void DropGroup(int code, std::string message);

    // Full disk (PendingWrites.cpp): keeps `key`'s cached row to be written whole later.
    void KeepPending(std::string_view key);
    // After a write found the disk full: every key the open group changed is kept pending too,
    // its transaction is let go (the cache keeps the new values) and the store falls behind.
    void FallBehind(std::string_view key, int code, std::string_view message);
    // Writes every pending value in one commit; true when the store is no longer behind.
    bool CatchUp();

    // Reports a failed operation on stderr, once per kind of failure.
    void ReportFailure(std::string_view action, std::string_view key, int code,
                       std::string_view message);

    std::filesystem::path path_;
    std::unique_ptr<Connection> connection_;
    // Node-based, so references handed out by GetString stay valid while keys are added.
    std::unordered_map<std::string, Entry, KeyHash, KeyEqual> cache_;
    std::array<bool, 256> reportedFailure_{};  // by primary result code
    size_t failedWrites_ = 0;
    size_t commits_ = 0;

    // The open group: its nesting depth, the sets made in it, the cache entries as they were
    // before it changed them, whether it deleted every key, and, once it was dropped, why.
    int groupDepth_ = 0;
    size_t groupWrites_ = 0;
    bool groupDeletedAll_ = false;
    std::vector<std::pair<CacheNode*, Entry>> beforeGroup_;
    int groupFailure_ = 0;
    std::string groupFailureMessage_;

    // After a full disk: the keys whose cached rows are not saved yet, in the order they were
    // first set, and whether a DeleteAll comes before them.
    bool behind_ = false;
    std::vector<std::string> pendingKeys_;
    bool pendingDeleteAll_ = false;
    std::function<void()> onFallingBehind_;

    std::function<void()> backUp_;
    bool backupRequested_ = false;  // asked for inside a group: made when it ends
};

}  // namespace engine
