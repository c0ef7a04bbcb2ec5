/*
 * Keeps dated copies of the save in a folder beside it, thins out old ones, checks a copy's health
 * and puts a chosen one back in the save's place. What is known of a backup's age and order comes
 * from its file name alone: NameFor writes the time and sequence number, ParseName reads them
 * back, and the listing, thinning and restoring by name all rest on that parse. A copy is written
 * under a temporary name, flushed and only then renamed, both when backing up and when restoring,
 * so a final name is never given to a half-written file. Names and days are reckoned in UTC.
 */
#include "engine/store/SaveBackups.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <iostream>
#include <system_error>
#include <tuple>

#include "engine/store/KeyValueStore.h"
#include "engine/store/SaveFiles.h"
#include "engine/store/SqlSteps.h"

namespace fs = std::filesystem;

namespace engine {

using save_files::Quoted;
using save_files::Taken;
using save_files::WithSuffix;

namespace {

constexpr std::string_view kExtension = ".db";
constexpr std::string_view kPartial = ".partial";  // a backup being written
constexpr int kSecondsPerDay = 24 * 60 * 60;

std::string StemOf(const fs::path& save) { return save.stem().string(); }

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The caller must have checked the text with AllDigits and kept it short: the longest run passed
// here is six digits, which an int holds with ease.
int Number(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

// The time and sequence number in a backup's name, when `name` is one of `stem`'s backups.
std::optional<std::pair<SaveBackups::TimePoint, int>> ParseName(std::string_view name, std::string_view stem) {
    if (name.size() <= stem.size() + 1 || !name.starts_with(stem) || name[stem.size()] != '-' ||
        !name.ends_with(kExtension)) {
        return std::nullopt;
    }
    // For the stem "save", save-20240305-140709-2.db leaves 20240305-140709-2: eight digits, the
    // dash at index 8, six digits, so 15 characters before the optional sequence part.
    std::string_view rest = name.substr(stem.size() + 1, name.size() - stem.size() - 1 - kExtension.size());
    // yyyymmdd-hhmmss, then perhaps -n
    if (rest.size() < 15 || rest[8] != '-' || !AllDigits(rest.substr(0, 8)) || !AllDigits(rest.substr(9, 6))) {
        return std::nullopt;
    }
    int sequence = 1;
    if (rest.size() > 15) {
        const std::string_view n = rest.substr(16);
        // The length is tested before Number runs, so the value cannot overflow. Refusing a
        // leading zero and anything below 2 gives each backup a single spelling: the first of a
        // second has no suffix, the next ends in -2, and -1 or -02 is no backup.
        if (rest[15] != '-' || !AllDigits(n) || n.size() > 6 || n[0] == '0' || Number(n) < 2) return std::nullopt;
        sequence = Number(n);
    }
    std::tm utc{};
    utc.tm_year = Number(rest.substr(0, 4)) - 1900;
    utc.tm_mon = Number(rest.substr(4, 2)) - 1;
    utc.tm_mday = Number(rest.substr(6, 2));
    utc.tm_hour = Number(rest.substr(9, 2));
    utc.tm_min = Number(rest.substr(11, 2));
    utc.tm_sec = Number(rest.substr(13, 2));
    // timegm normalises the fields it is given, turning 31 February of a common year into 3 March,
    // so the fields as written are kept to compare with the result.
    const std::tm asWritten = utc;
    const std::time_t seconds = timegm(&utc);
    // A date that does not exist (month 13, 31 February) is no name of ours.
    if (seconds == -1 || utc.tm_year != asWritten.tm_year || utc.tm_mon != asWritten.tm_mon ||
        utc.tm_mday != asWritten.tm_mday || utc.tm_hour != asWritten.tm_hour || utc.tm_min != asWritten.tm_min ||
        utc.tm_sec != asWritten.tm_sec) {
        return std::nullopt;
    }
    return std::pair{std::chrono::system_clock::from_time_t(seconds), sequence};
}

std::string UtcStamp(SaveBackups::TimePoint when, const char* format) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // strftime leaves the text unusable if it does not fit. The two formats in use need 15 and 23
    // characters for a four-digit year; a longer format needs a larger buffer.
    char text[40];
    std::strftime(text, sizeof text, format, &utc);
    return text;
}

std::string NameFor(std::string_view stem, SaveBackups::TimePoint now, int sequence) {
    std::string name(stem);
    name += '-';
    name += UtcStamp(now, "%Y%m%d-%H%M%S");
    if (sequence > 1) name.append(1, '-').append(std::to_string(sequence));
    name += kExtension;
    return name;
}

long DayOf(SaveBackups::TimePoint t) {
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    // Division truncates towards zero, so times before 1970 are shifted first to round down:
    // second -1 gives (-1 - 86400 + 1) / 86400 = -1, the day before day 0, not day 0 itself.
    return static_cast<long>(seconds >= 0 ? seconds / kSecondsPerDay : (seconds - kSecondsPerDay + 1) / kSecondsPerDay);
}

// One connection of the library, closed on every path out.
struct Database {
    sqlite3* db = nullptr;
    ~Database() { sqlite3_close_v2(db); }
    // A failed open usually still yields a handle, which holds the error text and must be closed
    // like any other; it is null only when there was no memory for one. The text belongs to the
    // connection, so callers copy it into a std::string before the connection closes.
    const char* message() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }
    int Open(const fs::path& path, int flags) {
        return sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    }
    int Run(const char* sql, std::string* first = nullptr) { return sql::Run(db, sql, first); }
};

void RemoveQuietly(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// Copies the committed pages of `source` into the new file `target`, in the rollback journal's
// mode so that the copy is one self-contained file. Empty on success, else why not.
std::string CopyDatabase(const fs::path& source, const fs::path& target, int maxPages) {
    // A connection of its own: it reads what is committed, so an open write group of the
    // store's connection is not in the copy.
    Database from;
    if (from.Open(source, SQLITE_OPEN_READONLY) != SQLITE_OK) return from.message();
    // Never copy the store's log into its file behind its back.
    sqlite3_db_config(from.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Database to;
    if (to.Open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK) return to.message();
    // The copy is flushed once, whole, before it is given its name (Flush): the library need
    // not flush each of its steps on the way.
    to.Run("PRAGMA synchronous=OFF");
    if (maxPages > 0) to.Run(("PRAGMA max_page_count = " + std::to_string(maxPages)).c_str());
    sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
    if (backup == nullptr) return to.message();
    // -1 copies all the pages in one call, so success is SQLITE_DONE, not SQLITE_OK. The backup
    // object must be finished whatever the step returned, or it would keep hold of both
    // connections.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    // A busy or locked source stops the step without making finish fail, so in that case the
    // reason is taken from the step's own code.
    if (stepped != SQLITE_DONE) return finished != SQLITE_OK ? to.message() : sqlite3_errstr(stepped);
    if (finished != SQLITE_OK) return to.message();
    // The copied header still says "write-ahead log"; the copy is to stand alone.
    std::string mode;
    if (to.Run("PRAGMA journal_mode=DELETE", &mode) != SQLITE_OK) return to.message();
    if (mode != "delete") return "cannot take the copy out of the write-ahead log's mode";
    // Closed here and not by the destructor, because the caller flushes and renames the file next
    // and a failed close has to count as a failed copy. Clearing the handle afterwards keeps the
    // destructor from closing it twice; on failure the destructor still gets it.
    const int closed = sqlite3_close(to.db);
    if (closed != SQLITE_OK) return sqlite3_errstr(closed);
    to.db = nullptr;
    return {};
}

// Flushes a file's bytes to the disk before it is given its final name.
bool Flush(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

// Deletes the backups that Kept does not want and returns the names of the files really removed.
// The backup named `keep` is spared whatever its age: after the clock was set back, a new backup
// can sort below older ones and fall outside both rules. An empty `keep` spares none.
std::vector<std::string> ThinKeeping(const fs::path& save, SaveBackups::TimePoint now, std::string_view keep) {
    std::vector<std::string> deleted;
    std::vector<SaveBackups::File> backups = SaveBackups::List(save);
    std::vector<SaveBackups::TimePoint> times;
    for (const auto& backup : backups) times.push_back(backup.taken);
    const std::vector<bool> kept = SaveBackups::Kept(times, now);
    for (size_t i = 0; i < backups.size(); ++i) {
        if (kept[i] || backups[i].name == keep) continue;
        std::error_code ec;
        if (fs::remove(backups[i].path, ec)) deleted.push_back(backups[i].name);
    }
    // What a backup killed halfway left behind: its temporary file and that file's journal.
    const std::string stem = StemOf(save);
    std::error_code ec;
    // Only names that parse as this save's backups once the tail is cut off are removed, so
    // another save's leftovers in the same folder stay. Backup gets here after its rename, when
    // its own temporary file no longer exists.
    for (fs::directory_iterator it(SaveBackups::FolderOf(save), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (std::string_view tail : {std::string_view(".partial"), std::string_view(".partial-journal")}) {
            if (name.size() > tail.size() && name.ends_with(tail) &&
                ParseName(std::string_view(name).substr(0, name.size() - tail.size()), stem) &&
                fs::remove(it->path(), ec)) {
                deleted.push_back(name);
            }
        }
    }
    return deleted;
}

}  // namespace

// Saves in one directory share this folder; the stem at the front of each name tells their backups
// apart.
fs::path SaveBackups::FolderOf(const fs::path& save) { return save.parent_path() / "backups"; }

// Newest first, the order Kept relies on. A missing or unreadable folder gives an empty list, not
// an error, and a file whose size cannot be read is listed with 0 bytes.
std::vector<SaveBackups::File> SaveBackups::List(const fs::path& save) {
    std::vector<File> found;
    const std::string stem = StemOf(save);
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(save), ec), end; !ec && it != end; it.increment(ec)) {
        // A link is no backup: whatever it points at lies outside the folder's care.
        std::error_code typeError;
        if (!fs::is_regular_file(it->symlink_status(typeError))) continue;
        const std::string name = it->path().filename().string();
        const auto parsed = ParseName(name, stem);
        if (!parsed) continue;
        std::error_code sizeError;
        const uintmax_t bytes = fs::file_size(it->path(), sizeError);
        found.push_back({name, it->path(), parsed->first, parsed->second, sizeError ? 0 : bytes});
    }
    std::sort(found.begin(), found.end(), [](const File& a, const File& b) {
        // The sequence number settles ties within one second: the backup ending in -2 is newer
        // than the one without a suffix, so it comes first.
        return std::tie(a.taken, a.sequence) > std::tie(b.taken, b.sequence);
    });
    return found;
}

// Returns an empty string for a usable save, else the reason it is not one.
std::string SaveBackups::Damage(const fs::path& file) {
    Database db;
    if (db.Open(file, SQLITE_OPEN_READONLY) != SQLITE_OK) return db.message();
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db.db, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) return db.message();
    std::string finding;
    int rc;
    // Every row is stepped through although only the first finding is kept: the final code then
    // tells a check that ran to its end (SQLITE_DONE) from one broken off by a read error.
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        const std::string row = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        if (row != "ok" && finding.empty()) finding = sql::FirstFinding(row);
    }
    sqlite3_finalize(check);
    if (!finding.empty()) return finding;
    if (rc != SQLITE_DONE) return db.message();
    // A healthy database is not yet a save: an empty file passes the check too.
    std::string hasKv;
    if (db.Run("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'", &hasKv) != SQLITE_OK) {
        return db.message();
    }
    if (hasKv != "1") return "it holds no saved progress";
    return {};
}

Expected<fs::path> SaveBackups::Backup(KeyValueStore& store, TimePoint now) { return Backup(store, now, Settings{}); }

Expected<fs::path> SaveBackups::Backup(KeyValueStore& store, TimePoint now, const Settings& settings) {
    const fs::path& save = store.path();
    if (save.native() == ":memory:") return Error{"a save kept in memory has no backups"};
    const fs::path folder = FolderOf(save);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Error{"cannot make the folder " + Quoted(folder) + ": " + ec.message()};

    const std::string stem = StemOf(save);
    fs::path target, partial;
    // Two backups within one second get different names: the second finds the first one's name
    // taken and moves on to -2. Temporary names and their journals count as taken too, so a new
    // copy never starts on top of what an interrupted one left.
    for (int sequence = 1;; ++sequence) {
        target = folder / NameFor(stem, now, sequence);
        partial = WithSuffix(target, kPartial);
        if (!Taken(target) && !Taken(partial) && !Taken(WithSuffix(partial, "-journal"))) break;
    }
    // From here on each failure goes through this, which removes the temporary file and its
    // journal. The save itself is only read, so a failed backup leaves it as it was.
    const auto fail = [&](const std::string& why) -> Expected<fs::path> {
        RemoveQuietly(partial);
        RemoveQuietly(WithSuffix(partial, "-journal"));
        return Error{"cannot back up the save file " + Quoted(save) + " to " + Quoted(target) + ": " + why};
    };
    if (std::string why = CopyDatabase(save, partial, settings.maxPages); !why.empty()) return fail(why);
    if (!Flush(partial)) return fail("cannot flush the copy to the disk");
    fs::rename(partial, target, ec);
    if (ec) return fail(ec.message());
    // Thinning comes last, so old backups are deleted only once the new one is complete under its
    // final name. A file that cannot be deleted does not make the backup fail.
    ThinKeeping(save, now, target.filename().string());
    return target;
}

std::vector<std::string> SaveBackups::Thin(const fs::path& save, TimePoint now) { return ThinKeeping(save, now, {}); }

// A backup is kept if it is among the kNewestKept newest, or is the newest of its day within the
// last kDaysKept days, today included. The input must be sorted newest first, or an older backup
// would stand for its day.
std::vector<bool> SaveBackups::Kept(const std::vector<TimePoint>& newestFirst, TimePoint now) {
    std::vector<bool> kept(newestFirst.size(), false);
    const long today = DayOf(now);
    long lastDayKept = today + 1;  // days are met newest first: the first of each day is its newest
    for (size_t i = 0; i < newestFirst.size(); ++i) {
        if (static_cast<int>(i) < kNewestKept) kept[i] = true;
        const long day = DayOf(newestFirst[i]);
        // With today as day 100 and backups from days 100, 100 and 98, this rule keeps the first
        // (100 < 101), passes over the second (100 is not below 100) and keeps the third if
        // kDaysKept reaches back that far. Backups dated after today can be kept only by the count
        // above.
        if (day <= today && day > today - kDaysKept && day < lastDayKept) {
            kept[i] = true;
            lastDayKept = day;
        }
    }
    return kept;
}

Status SaveBackups::CopyIn(const fs::path& backup, const fs::path& save) {
    // The temporary file lies beside the save so that the rename stays within one file system and
    // replaces the save in a single step. Each later step runs only if those before it succeeded,
    // so on failure whatever stood at `save` is still there.
    const fs::path partial = WithSuffix(save, ".restoring");
    std::error_code ec;
    fs::copy_file(backup, partial, fs::copy_options::overwrite_existing, ec);
    if (!ec && !Flush(partial)) ec = std::make_error_code(std::errc::io_error);
    if (!ec) fs::rename(partial, save, ec);
    if (ec) {
        RemoveQuietly(partial);
        return Error{"cannot copy the backup " + Quoted(backup) + " to " + Quoted(save) + ": " + ec.message()};
    }
    return Ok();
}

// Every check on the name and the backup comes before the first change, so a refused restore
// leaves the current save in place. No store may have the save open meanwhile: its connection
// would go on using the file that was moved aside.
Expected<SaveBackups::Restored> SaveBackups::RestoreByName(const fs::path& save, std::string_view name) {
    if (save.native() == ":memory:") return Error{"a save kept in memory has no backups"};
    const fs::path folder = FolderOf(save);
    // The name is joined to the folder below, and joining an absolute path would drop the folder
    // altogether, so anything but a bare name stops here.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
        name.find("..") != std::string_view::npos) {
        std::string why(1, '"');
        why.append(name).append("\" is not the name of a backup: give a bare file name from --list-backups (no folders, no \"..\")");
        return Error{why};
    }
    if (!ParseName(name, StemOf(save))) {
        return Error{"\"" + std::string(name) + "\" is not one of the backups of " + Quoted(save) +
                     " (their names look like " + StemOf(save) + "-yyyymmdd-hhmmss.db; --list-backups lists them)"};
    }
    const fs::path file = folder / std::string(name);
    std::error_code ec;
    // symlink_status looks at the link itself, so a link is refused here just as List skips it; a
    // missing file fails the same test.
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) {
        return Error{"there is no backup \"" + std::string(name) + "\" in " + Quoted(folder)};
    }
    if (std::string damage = Damage(file); !damage.empty()) {
        return Error{"the backup " + Quoted(file) + " is damaged (" + damage + "); nothing was restored"};
    }
    Restored restored;
    // Fetches the time, sequence and size that belong to the name. The list lives until the loop
    // ends, so moving an entry out of it is sound.
    for (File& backup : List(save))
        if (backup.name == name) restored.backup = std::move(backup);
    if (Taken(save)) {
        Expected<fs::path> moved = save_files::MoveAside(save, ".replaced-");
        if (!moved) return Error{"cannot move the save file " + Quoted(save) + " aside: " + moved.error()};
        restored.movedAside = *moved;
    }
    if (Status copied = CopyIn(file, save); !copied) return Error{copied.error()};
    return restored;
}

void SaveBackups::KeepFor(KeyValueStore& store, Clock clock) {
    // The callback holds `store` by reference and is kept inside that same store. The clock is
    // asked at each backup, not once at installation. A failure ends as a line on stderr, because
    // the service has no way to return one to the game.
    store.SetBackupService([&store, clock = std::move(clock)] {
        Expected<fs::path> made = Backup(store, clock());
        if (!made) std::cerr << "stillfire: " << made.error() << " (the save itself is untouched; play goes on)\n";
    });
}

std::string SaveBackups::Describe(TimePoint taken) { return UtcStamp(taken, "%Y-%m-%d %H:%M:%S UTC"); }

}  // namespace engine
