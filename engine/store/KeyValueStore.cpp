#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <system_error>

#include "engine/store/SaveBackups.h"
#include "engine/store/SaveFiles.h"
#include "engine/store/StoreConnection.h"

namespace fs = std::filesystem;

namespace engine {

using save_files::Quoted;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(k TEXT PRIMARY KEY, i INTEGER, s TEXT) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT i, s FROM kv WHERE k = ?1";
constexpr const char* kSetInt =
    "INSERT INTO kv(k, i) VALUES(?1, ?2) ON CONFLICT(k) DO UPDATE SET i = excluded.i";
constexpr const char* kSetString =
    "INSERT INTO kv(k, s) VALUES(?1, ?2) ON CONFLICT(k) DO UPDATE SET s = excluded.s";
constexpr const char* kDeleteAll = "DELETE FROM kv";
constexpr const char* kSetRow =
    "INSERT INTO kv(k, i, s) VALUES(?1, ?2, ?3) ON CONFLICT(k) DO UPDATE SET i = excluded.i, s = excluded.s";

bool IsFull(int code) { return (code & 0xff) == SQLITE_FULL; }

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}


}  // namespace


namespace {

using Connection = KeyValueStore::Connection;

struct Attempt {
    enum class Outcome { Ok, Damaged, Failed };
    Outcome outcome = Outcome::Failed;
    std::string reason;
    std::unique_ptr<Connection> connection;  // set when Ok
};

// A file shorter than the size its header gives was cut short (a full disk, a copy that
// stopped): said plainly, as the library only calls it malformed. Empty when it is not.
std::string CutShort(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[100];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {};
    const auto be = [&](int at, int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v = v << 8 | header[at + i];
        return v;
    };
    const uint64_t pageSize = be(16, 2) == 1 ? 65536 : be(16, 2);
    const uint64_t pages = be(28, 4);
    // The page count is only kept when the change counter and its "valid for" copy agree.
    if (pageSize < 512 || pages == 0 || be(24, 4) != be(92, 4)) return {};
    std::error_code error;
    const uint64_t size = fs::file_size(path, error);
    if (error || size >= pages * pageSize) return {};
    return "it is cut short: " + std::to_string(size / pageSize) + " of its " + std::to_string(pages) +
           " pages are there";
}

Attempt Fail(Connection& c, Attempt::Outcome outcome, std::string reason) {
    if (outcome == Attempt::Outcome::Damaged) c.CloseUntouched();
    return {outcome, std::move(reason), nullptr};
}

// How long a step waits for a lock another process holds on the save.
constexpr int kBusyWaitMs = 2000;

// Opens `path` and checks that it is a healthy save file before anything is written to it.
Attempt Connect(const std::string& path, bool inMemory) {
    auto c = std::make_unique<Connection>();
    c->inMemory = inMemory;
    const auto damagedOrFailed = [&](int rc) {
        if (!IsDamage(rc)) return Fail(*c, Attempt::Outcome::Failed, c->message());
        std::string cut = inMemory ? std::string() : CutShort(path);
        return Fail(*c, Attempt::Outcome::Damaged, cut.empty() ? std::string(c->message()) : std::move(cut));
    };
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    int rc = sqlite3_open_v2(path.c_str(), &c->db, flags, nullptr);
    if (rc != SQLITE_OK) return Fail(*c, Attempt::Outcome::Failed, c->message());
    // Another program reading the save a moment (a backup tool, a test looking in) makes the
    // game wait for it rather than fail to start.
    sqlite3_busy_timeout(c->db, kBusyWaitMs);
    if (sqlite3_db_readonly(c->db, "main") == 1) {
        return Fail(*c, Attempt::Outcome::Failed, "the file is read-only");
    }

    // Everything up to the journal mode only reads, so a file found wanting is kept as it was.
    // A file that is not a database opens without complaint; the first read tells.
    if ((rc = c->Run("PRAGMA schema_version")) != SQLITE_OK) return damagedOrFailed(rc);
    if (!inMemory) {
        // Cheap for a save file of a few pages, and it finds damage the header does not show.
        // Its first row names the damage even when a later row fails to be read.
        std::string verdict;
        rc = c->Run("PRAGMA quick_check", &verdict);
        if (!verdict.empty() && verdict != "ok") return Fail(*c, Attempt::Outcome::Damaged, sql::FirstFinding(verdict));
        if (rc != SQLITE_OK) return damagedOrFailed(rc);
    }
    // A database of something else: other tables and no "kv", or a "kv" of another shape.
    std::string tables, hasKv;
    if ((rc = c->Run("SELECT count(*) FROM sqlite_schema WHERE type = 'table'", &tables)) !=
            SQLITE_OK ||
        (rc = c->Run("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'",
                     &hasKv)) != SQLITE_OK) {
        return damagedOrFailed(rc);
    }
    if (hasKv == "0" && tables != "0") {
        return Fail(*c, Attempt::Outcome::Damaged, "it holds other tables and no table kv");
    }
    if (hasKv == "0" && (rc = c->Run(kCreateTable)) != SQLITE_OK) return damagedOrFailed(rc);
    const std::pair<const char*, sqlite3_stmt**> statements[] = {{kSelect, &c->select},
                                                                 {kSetInt, &c->setInt},
                                                                 {kSetString, &c->setString},
                                                                 {kDeleteAll, &c->deleteAll},
                                                                 {kSetRow, &c->setRow}};
    for (const auto& [sql, statement] : statements) {
        if (sqlite3_prepare_v3(c->db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
            SQLITE_OK) {
            return Fail(*c, Attempt::Outcome::Damaged,
                        std::string("its table kv is not ours: ") + c->message());
        }
    }

    if (!inMemory) {
        std::string mode;
        if ((rc = c->Run("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) {
            return damagedOrFailed(rc);
        }
        if (mode != "wal") {
            return Fail(*c, Attempt::Outcome::Failed, "cannot use a write-ahead log");
        }
        // Commits skip the disk flush (a killed process loses nothing, a power cut may lose
        // the last writes), and the log is only copied back when the game says so.
        c->Run("PRAGMA synchronous=NORMAL");
        c->Run("PRAGMA wal_autocheckpoint=0");
    }
    return {Attempt::Outcome::Ok, {}, std::move(c)};
}

void RemoveCopy(const fs::path& path) {
    std::error_code ec;
    for (std::string_view tail : {"", "-wal", "-shm"}) fs::remove(save_files::WithSuffix(path, tail), ec);
}

// With the damaged save moved aside: the newest backup that passes the check, copied to the
// save's path and opened; `used` says which. Each backup passed over is one line. Not Ok when
// none would do (the path is then free again).
Attempt FromNewestGoodBackup(const fs::path& path, SaveBackups::File& used) {
    for (SaveBackups::File& backup : SaveBackups::List(path)) {
        std::string damage = SaveBackups::Damage(backup.path);
        if (damage.empty()) {
            if (Status copied = SaveBackups::CopyIn(backup.path, path); !copied) {
                std::cerr << "stillfire: " << copied.error() << "; trying the backup before it\n";
                continue;
            }
            Attempt attempt = Connect(path.string(), false);
            if (attempt.outcome == Attempt::Outcome::Ok) {
                used = std::move(backup);
                return attempt;
            }
            // Only the copy goes: the backup itself stays as it is.
            attempt.connection.reset();
            RemoveCopy(path);
            damage = attempt.reason;
        }
        std::cerr << "stillfire: the backup " << Quoted(backup.path) << " is damaged (" << damage
                  << "); trying the one before it\n";
    }
    return {};
}

}  // namespace

Expected<std::unique_ptr<KeyValueStore>> KeyValueStore::Open(const fs::path& path) {
    const bool inMemory = path.native() == ":memory:";
    if (!inMemory && path.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            return Error{"cannot create the folder " + Quoted(path.parent_path()) +
                         " for the save file: " + ec.message()};
        }
    }

    Attempt attempt = Connect(path.string(), inMemory);
    if (attempt.outcome == Attempt::Outcome::Damaged) {
        Expected<fs::path> moved = save_files::MoveAside(path, ".corrupt-");
        if (!moved) {
            return Error{"the save file " + Quoted(path) + " is damaged or not a save file (" +
                         attempt.reason + ") and " + moved.error()};
        }
        const std::string damage = attempt.reason;
        SaveBackups::File used;
        attempt = inMemory ? Attempt{} : FromNewestGoodBackup(path, used);
        if (attempt.outcome == Attempt::Outcome::Ok) {
            std::cerr << "stillfire: the save file " << Quoted(path)
                      << " is damaged or not a save file (" << damage << "); moved it to "
                      << Quoted(*moved) << " and restored the backup \"" << used.name << "\" of "
                      << SaveBackups::Describe(used.taken) << "\n";
        } else {
            attempt = Connect(path.string(), inMemory);
            if (attempt.outcome == Attempt::Outcome::Ok) {
                std::cerr << "stillfire: the save file " << Quoted(path)
                          << " is damaged or not a save file (" << damage << "); moved it to "
                          << Quoted(*moved) << " and started a fresh one\n";
            }
        }
    }
    if (attempt.outcome != Attempt::Outcome::Ok) {
        return Error{"cannot open the save file " + Quoted(path) + ": " + attempt.reason};
    }
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(path, std::move(attempt.connection)));
}

fs::path KeyValueStore::DefaultPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The base directory convention says relative values are to be ignored.
    if (dataHome != nullptr && *dataHome != '\0' && fs::path(dataHome).is_absolute()) {
        return fs::path(dataHome) / "stillfire" / "save.db";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / "stillfire" / "save.db";
    }
    return fs::path("stillfire") / "save.db";
}

KeyValueStore::KeyValueStore(fs::path path, std::unique_ptr<Connection> connection)
    : path_(std::move(path)), connection_(std::move(connection)) {}

KeyValueStore::~KeyValueStore() {
    assert(groupDepth_ == 0 && "a write group outlives its store");
}

int KeyValueStore::Load(std::string_view key, Entry& entry) {
    sqlite3_stmt* select = connection_->select;
    sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(select);
    entry = Entry{};
    if (rc == SQLITE_ROW) {
        entry.exists = true;
        entry.i = ClampedToInt(key, sqlite3_column_int64(select, 0));
        if (const unsigned char* text = sqlite3_column_text(select, 1)) {
            entry.s.assign(reinterpret_cast<const char*>(text),
                           static_cast<size_t>(sqlite3_column_bytes(select, 1)));
        }
    }
    sqlite3_reset(select);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int KeyValueStore::ClampedToInt(std::string_view key, int64_t stored) const {
    // An edited save may hold any 64-bit number: read the nearest the game can hold, rather
    // than its low 32 bits (which could turn a huge balance negative).
    constexpr int64_t kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
    if (stored >= kLow && stored <= kHigh) return static_cast<int>(stored);
    const int clamped = static_cast<int>(std::clamp(stored, kLow, kHigh));
    std::cerr << "stillfire: the save file " << Quoted(path_) << " holds " << stored << " for \"" << key
              << "\", outside what the game counts to; it is read as " << clamped << "\n";
    return clamped;
}

KeyValueStore::CacheNode* KeyValueStore::Find(std::string_view key) {
    if (auto it = cache_.find(key); it != cache_.end()) return &*it;
    Entry entry;
    if (const int rc = Load(key, entry); rc != SQLITE_OK) {
        ReportFailure("read", key, rc, connection_->message());
        return nullptr;  // not cached: the next read asks the file again
    }
    return &*cache_.emplace(std::string(key), std::move(entry)).first;
}

int KeyValueStore::GetInt(std::string_view key) {
    const CacheNode* node = Find(key);
    return node != nullptr ? node->second.i : 0;
}

const std::string& KeyValueStore::GetString(std::string_view key) {
    static const std::string kEmpty;
    const CacheNode* node = Find(key);
    return node != nullptr ? node->second.s : kEmpty;
}

bool KeyValueStore::HasKey(std::string_view key) {
    const CacheNode* node = Find(key);
    return node != nullptr && node->second.exists;
}

void KeyValueStore::RememberBeforeGroup(CacheNode& node) {
    if (!inGroup()) return;
    for (const auto& [remembered, before] : beforeGroup_) {
        if (remembered == &node) return;  // the value from before the group is kept already
    }
    beforeGroup_.emplace_back(&node, node.second);
}

bool KeyValueStore::Write(Statement statement, std::string_view key, std::string_view action) {
    if (groupFailure_ != 0) {
        // The group was dropped: saving this set on its own would save a part of it.
        ++failedWrites_;
        ReportFailure(action, key, groupFailure_, groupFailureMessage_);
        return false;
    }
    const int rc = connection_->Step(connection_->Prepared(statement));
    if (rc == SQLITE_OK) {
        if (inGroup()) {
            ++groupWrites_;
        } else {
            ++commits_;
        }
        return true;
    }
    ++failedWrites_;
    if (IsFull(rc)) {
        FallBehind(key, rc, connection_->message());
        return false;
    }
    ReportFailure(action, key, rc, connection_->message());
    if (inGroup()) {
        DropGroup(rc, connection_->message());
    } else if (connection_->inTransaction()) {
        // Some failures (a full disk in the middle of a write) can leave the transaction open.
        connection_->Rollback();
    }
    return false;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    // The first write of a key loads its row, so the other column is known to the cache.
    CacheNode* node = Find(key);
    if (node != nullptr) RememberBeforeGroup(*node);
    const bool wasBehind = behind_;
    if (!behind_) {
        sqlite3_stmt* statement = connection_->setInt;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(statement, 2, value);
        if (!Write(Statement::SetInt, key, "save") && !behind_) return;  // the old value stays
    }
    if (node != nullptr) {
        node->second.i = value;
        node->second.exists = true;
        if (behind_) KeepPending(key);
    }
    if (wasBehind) CatchUp();
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    CacheNode* node = Find(key);
    if (node != nullptr) RememberBeforeGroup(*node);
    const bool wasBehind = behind_;
    if (!behind_) {
        sqlite3_stmt* statement = connection_->setString;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        if (!Write(Statement::SetString, key, "save") && !behind_) return;  // the old value stays
    }
    if (node != nullptr) {
        node->second.s.assign(value);
        node->second.exists = true;
        if (behind_) KeepPending(key);
    }
    if (wasBehind) CatchUp();
}

void KeyValueStore::DeleteAll() {
    for (auto& node : cache_) RememberBeforeGroup(node);
    const bool wasBehind = behind_;
    if (!behind_ && !Write(Statement::DeleteAll, "every key", "delete") && !behind_) return;
    if (behind_) {
        // Whatever waited is deleted too: the delete, then what is set after it.
        pendingKeys_.clear();
        pendingDeleteAll_ = true;
    } else if (inGroup()) {
        groupDeletedAll_ = true;
    }
    // Entries stay (as never written) so references from GetString remain valid.
    for (auto& [key, entry] : cache_) entry = Entry{};
    if (wasBehind) CatchUp();
}

void KeyValueStore::BeginGroup() {
    if (groupDepth_++ > 0) return;  // joins the open group
    groupWrites_ = 0;
    groupFailure_ = 0;
    groupDeletedAll_ = false;
    beforeGroup_.clear();
    // Behind, the group's sets wait with the others and are saved with them, in one commit.
    if (behind_) return;
    // IMMEDIATE takes the file's write lock now, so a locked file fails here and not halfway.
    if (const int rc = connection_->Run("BEGIN IMMEDIATE"); rc != SQLITE_OK) {
        // Reported by the group's first set, which names its key.
        groupFailure_ = rc;
        groupFailureMessage_ = connection_->message();
    }
}

void KeyValueStore::EndGroup() {
    assert(groupDepth_ > 0 && "a write group ended that was never begun");
    if (--groupDepth_ > 0) return;  // the outermost group commits
    if (behind_) {
        // Its sets wait with the others (the transaction, if any, was let go when it fell behind).
    } else if (groupFailure_ == 0) {
        const size_t writes = groupWrites_;
        if (const int rc = connection_->Run("COMMIT"); rc == SQLITE_OK) {
            if (writes > 0) ++commits_;
        } else if (IsFull(rc)) {
            failedWrites_ += writes;
            FallBehind(beforeGroup_.empty() ? std::string_view("a group") : beforeGroup_.front().first->first, rc,
                       connection_->message());
        } else {
            // In a write-ahead log the pages are written at the commit: a full disk shows here.
            const std::string_view first = beforeGroup_.empty() ? std::string_view("a group")
                                                                : beforeGroup_.front().first->first;
            ReportFailure("save the group of writes that starts with", first, rc,
                          connection_->message());
            DropGroup(rc, connection_->message());
        }
    }
    groupWrites_ = 0;
    groupFailure_ = 0;
    groupFailureMessage_.clear();
    groupDeletedAll_ = false;
    beforeGroup_.clear();
    if (behind_) CatchUp();
    if (backupRequested_) {
        backupRequested_ = false;
        RequestBackup();
    }
}

void KeyValueStore::RequestBackup() {
    if (!backUp_) return;
    if (inGroup()) {
        backupRequested_ = true;
        return;
    }
    backUp_();
}

void KeyValueStore::DropGroup(int code, std::string message) {
    // The sets of the group that had gone through are lost with it.
    failedWrites_ += groupWrites_;
    groupWrites_ = 0;
    if (connection_->inTransaction()) connection_->Rollback();
    for (auto& [node, before] : beforeGroup_) node->second = std::move(before);
    beforeGroup_.clear();
    if (groupDeletedAll_) {
        // Keys first read after the group's DeleteAll were cached as never written: read
        // every cached key again from the file as the rollback left it.
        for (auto& [key, entry] : cache_) Load(key, entry);
        groupDeletedAll_ = false;
    }
    groupFailure_ = code;
    groupFailureMessage_ = std::move(message);
}

Status KeyValueStore::Checkpoint() {
    // Inside a group the log cannot be copied; the next quiet moment will do it.
    if (connection_->inMemory || inGroup()) return Ok();
    // A quiet moment to try again what a full disk kept back.
    if (behind_) CatchUp();
    // TRUNCATE: the game is the only user of the file, so the copy always completes, and the
    // log starts again from zero bytes instead of keeping the size of the longest session.
    const int rc = sqlite3_wal_checkpoint_v2(connection_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                             nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return Error{"cannot checkpoint the save file " + Quoted(path_) + ": " +
                     connection_->message()};
    }
    return Ok();
}

void KeyValueStore::ReportFailure(std::string_view action, std::string_view key, int code,
                                  std::string_view message) {
    bool& reported = reportedFailure_[static_cast<size_t>(code & 0xff)];
    if (reported) return;
    reported = true;
    std::cerr
        << "stillfire: could not " << action << " \"" << key << "\" in the save file "
        << Quoted(path_) << ": " << message
        << " (what was saved before is kept; further failures of this kind are not reported)\n";
}

}  // namespace engine
