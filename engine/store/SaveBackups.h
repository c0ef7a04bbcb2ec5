#pragma once
// Copies of the save that a damaged file cannot take with it. Each is a whole database taken
// with the library's online backup at a moment the game asks for one (a level won), kept in a
// folder "backups" beside the save under the name
//
//     <save file stem>-<UTC yyyymmdd-hhmmss>[-n].db        e.g. save-20270102-184503.db
//
// ("-2", "-3" ... when that second's name is taken). A backup is written under a temporary
// name in the same folder and renamed when whole, so a name of this shape never holds half a
// copy. After each backup the folder is thinned: the five newest are kept, and the newest of
// each of the last seven days (today by `now` and the six before it, by the dates in the
// names, in UTC); the other backups of that save are deleted. Nothing else in the folder is
// touched (another save's backups, files of other names).
//
// A backup that cannot be written (a full disk, a folder that cannot be made or written)
// fails with a readable error; the save itself is only ever read, so nothing is lost.
//
// Time is always passed in, so a test needs no clock. Main thread only.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Expected.h"

namespace engine {

class KeyValueStore;

class SaveBackups {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Clock = std::function<TimePoint()>;

    static constexpr int kNewestKept = 5;
    static constexpr int kDaysKept = 7;  // today and the six days before

    struct File {
        std::string name;            // the bare file name, as listed and as --restore-save takes it
        std::filesystem::path path;
        TimePoint taken;             // the time in the name (whole seconds, UTC)
        int sequence = 1;            // the "-n" of a second's later backups
        uintmax_t bytes = 0;
    };

    // For trying a full disk without filling one: the backup's file is capped at this many of
    // the library's pages (0: no cap).
    struct Settings {
        int maxPages = 0;
    };

    // <folder of the save>/backups.
    static std::filesystem::path FolderOf(const std::filesystem::path& save);
    // The backups of `save` (files of its name pattern only), newest first. None when the
    // folder does not exist.
    static std::vector<File> List(const std::filesystem::path& save);
    // The library's full integrity check of a backup, opened read-only: empty when it passes,
    // else its first finding ("file is not a database", "Page 3: ...").
    static std::string Damage(const std::filesystem::path& file);

    // Copies what the open store has committed (never a part of a write group that is still
    // open) into a new backup, then thins the folder. The new backup's path.
    static Expected<std::filesystem::path> Backup(KeyValueStore& store, TimePoint now);
    static Expected<std::filesystem::path> Backup(KeyValueStore& store, TimePoint now, const Settings& settings);

    // Deletes the backups of `save` that the thinning does not keep on `now`, and what a backup
    // killed while it was written left under its temporary name. The names deleted.
    static std::vector<std::string> Thin(const std::filesystem::path& save, TimePoint now);
    // Which of these backup times (newest first) the thinning keeps on `now`, in the same order.
    static std::vector<bool> Kept(const std::vector<TimePoint>& newestFirst, TimePoint now);

    // Copies `backup` to `save` (under a temporary name first, then renamed), replacing
    // whatever file has that name: the caller has moved the save aside.
    static Status CopyIn(const std::filesystem::path& backup, const std::filesystem::path& save);

    // A restore asked for by hand: `name` must be the bare name of one of `save`'s backups
    // (no folder, no "..", of the save's pattern, present in its folder) and pass the check.
    // The current save (if any) is moved aside, kept, and the backup is copied in.
    struct Restored {
        File backup;
        std::optional<std::filesystem::path> movedAside;  // where the save that was replaced went
    };
    static Expected<Restored> RestoreByName(const std::filesystem::path& save, std::string_view name);

    // The service the game asks through (KeyValueStore::RequestBackup): from now on each
    // request backs `store` up with the time `clock` gives; a failure is one line on stderr
    // and play goes on.
    static void KeepFor(KeyValueStore& store, Clock clock = [] { return std::chrono::system_clock::now(); });

    // "2027-01-02 18:45:03 UTC".
    static std::string Describe(TimePoint taken);
};

}  // namespace engine
