// The save's backups: what a level won leaves in backups/, which of them the folder keeps, and
// how a damaged save comes back from the newest one that is whole.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/SaveBackups.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::SaveBackups;

namespace {

// "yyyymmdd-hhmmss" in UTC.
SaveBackups::TimePoint At(const std::string& stamp) {
    std::tm utc{};
    strptime(stamp.c_str(), "%Y%m%d-%H%M%S", &utc);
    return std::chrono::system_clock::from_time_t(timegm(&utc));
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(folder, ec)) names.insert(item.path().filename().string());
    return names;
}

size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

class SaveBackupsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder_ = fs::temp_directory_path() / ("stillfire-backups-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        save_ = folder_ / "save.db";
        backups_ = folder_ / "backups";
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::unique_ptr<KeyValueStore> Open() {
        auto store = KeyValueStore::Open(save_);
        EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error());
        return store.ok() ? std::move(store).value() : nullptr;
    }
    // A backup whose progress is `levelNum` levels won, taken at `stamp`.
    fs::path BackupAt(int levelNum, const std::string& stamp) {
        auto store = Open();
        store->SetInt("LevelNum", levelNum);
        auto made = SaveBackups::Backup(*store, At(stamp));
        EXPECT_TRUE(made.ok()) << (made.ok() ? "" : made.error());
        return made.ok() ? *made : fs::path();
    }

    fs::path folder_, save_, backups_;
};

// A real save whose middle pages were overwritten, as a disk fault leaves it.
void DamageMiddle(const fs::path& path) {
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 3u * 4096) << path;
    for (size_t i = 4096; i < bytes.size() - 1024; ++i) bytes[i] = '\x5a';
    WriteBytes(path, bytes);
}

void Truncate(const fs::path& path) { fs::resize_file(path, fs::file_size(path) / 2); }

// A save with enough keys to have a middle to damage.
void FillSave(KeyValueStore& store) {
    for (int i = 0; i < 400; ++i) store.SetString("Key" + std::to_string(i), std::string(40, 'k'));
}

}  // namespace

TEST_F(SaveBackupsFolder, ABackupIsAWholeCopyOnItsOwnNamedByTheUtcSecond) {
    auto store = Open();
    store->SetInt("LevelNum", 4);
    store->SetString("UseGunName", "SMGDefault");
    const auto first = SaveBackups::Backup(*store, At("20270102-184503"));
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_EQ(*first, backups_ / "save-20270102-184503.db");
    store->SetInt("LevelNum", 5);
    const auto second = SaveBackups::Backup(*store, At("20270102-184503"));
    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_EQ(second->filename(), "save-20270102-184503-2.db") << "the same second's name is never reused";
    // Each file stands alone (no log beside it, nothing left under a temporary name) and holds
    // the save as it was.
    EXPECT_EQ(NamesIn(backups_), (std::set<std::string>{"save-20270102-184503.db", "save-20270102-184503-2.db"}));
    EXPECT_EQ(SaveBackups::Damage(*first), "");
    {
        auto copy = std::move(KeyValueStore::Open(*first)).value();
        EXPECT_EQ(copy->GetInt("LevelNum"), 4);
        EXPECT_EQ(copy->GetString("UseGunName"), "SMGDefault");
    }
    const auto listed = SaveBackups::List(save_);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, "save-20270102-184503-2.db") << "newest first";
    EXPECT_EQ(listed[0].bytes, fs::file_size(*second));
    EXPECT_EQ(SaveBackups::Describe(listed[0].taken), "2027-01-02 18:45:03 UTC");
}

// A backup copies what is committed: a group still open is not in it, and one asked for by
// the game inside a group is made when the group has ended, holding all of it.
TEST_F(SaveBackupsFolder, ABackupHoldsAWriteGroupWholeOrNotAtAll) {
    auto store = Open();
    store->SetInt("LevelNum", 2);
    int clockReads = 0;
    SaveBackups::KeepFor(*store, [&] {
        ++clockReads;
        return At("20270102-184503");
    });
    {
        const KeyValueStore::WriteGroup win(*store);
        store->SetInt("LevelNum", 3);
        store->SetInt("Money", 500);
        const auto during = SaveBackups::Backup(*store, At("20270102-180000"));
        ASSERT_TRUE(during.ok()) << during.error();
        auto copy = std::move(KeyValueStore::Open(*during)).value();
        EXPECT_EQ(copy->GetInt("LevelNum"), 2);
        EXPECT_FALSE(copy->HasKey("Money"));

        store->RequestBackup();
        EXPECT_EQ(clockReads, 0) << "asked for inside the group: not yet";
    }
    EXPECT_EQ(clockReads, 1);
    auto copy = std::move(KeyValueStore::Open(backups_ / "save-20270102-184503.db")).value();
    EXPECT_EQ(copy->GetInt("LevelNum"), 3);
    EXPECT_EQ(copy->GetInt("Money"), 500);
}

TEST(SaveBackups, ASaveInMemoryHasNoBackupsAndNoServiceMeansNoRequest) {
    auto store = std::move(KeyValueStore::Open(":memory:")).value();
    EXPECT_FALSE(SaveBackups::Backup(*store, At("20270102-184503")).ok());
    store->RequestBackup();  // nothing installed: nothing happens
}

// Which backups the folder keeps after a backup on `now`: the five newest and the newest of each
// of the last seven days (UTC dates, today included).
struct ThinningCase {
    const char* name;
    const char* now;
    std::vector<std::pair<const char*, bool>> backups;  // a backup's stamp, and whether it stays
};
void PrintTo(const ThinningCase& c, std::ostream* out) { *out << c.name; }

class SaveBackupsThinning : public SaveBackupsFolder, public ::testing::WithParamInterface<ThinningCase> {};

TEST_P(SaveBackupsThinning, KeepsTheFiveNewestAndTheNewestOfEachOfTheLastSevenDays) {
    fs::create_directories(backups_);
    std::set<std::string> kept;
    for (const auto& [stamp, stays] : GetParam().backups) {
        const std::string name = std::string("save-") + stamp + ".db";
        WriteBytes(backups_ / name, name);
        if (stays) kept.insert(name);
    }
    // Not backups of this save: never touched.
    const std::set<std::string> others = {"notes.txt", "save-20200101-000000.db.txt", "save-20271301-000000.db",
                                          "game-20200101-000000.db", "other-20200101-000000.db",
                                          "save-old-20200101-000000.db", "save.db"};
    for (const std::string& name : others) WriteBytes(backups_ / name, "not ours");
    // Left by a backup killed while it was written: cleared away.
    WriteBytes(backups_ / "save-20200101-000000.db.partial", "half");

    SaveBackups::Thin(save_, At(GetParam().now));
    std::set<std::string> expected = kept;
    expected.insert(others.begin(), others.end());
    EXPECT_EQ(NamesIn(backups_), expected);
    for (const std::string& name : others) EXPECT_EQ(ReadBytes(backups_ / name), "not ours") << name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveBackupsThinning,
    ::testing::Values(
        ThinningCase{"FewerThanFiveAreAllKeptHoweverOld",
                     "20270110-120000",
                     {{"20261201-100000", true}, {"20250101-100000", true}, {"20270110-110000", true}}},
        ThinningCase{"ManyInOneDayKeepTheFiveNewest",
                     "20270110-230000",
                     {{"20270110-220000", true},
                      {"20270110-210000", true},
                      {"20270110-200000", true},
                      {"20270110-190000", true},
                      {"20270110-180000", true},
                      {"20270110-170000", false},
                      {"20270110-160000", false}}},
        ThinningCase{"OlderDaysKeepTheirNewestForAWeek",
                     "20270110-120000",
                     {{"20270110-110000", true},
                      {"20270110-100000", true},
                      {"20270110-090000", true},
                      {"20270110-080000", true},
                      {"20270110-070000", true},
                      {"20270110-060000", false},  // today's newest is among the five
                      {"20270109-230000", true},
                      {"20270109-220000", false},
                      {"20270107-120000", true},  // a day without backups is passed over
                      {"20270107-110000", false},
                      {"20270104-235959", true},  // six days before today: the last day kept
                      {"20270103-235959", false},  // seven days before: gone
                      {"20261220-120000", false}}},
        ThinningCase{"DaysChangeAtMidnightUtc",
                     "20270110-003000",
                     {{"20270110-002000", true},
                      {"20270110-001000", true},
                      {"20270110-000500", true},
                      {"20270110-000000", true},
                      {"20270109-235959", true},
                      {"20270109-235900", false},
                      {"20270108-000000", true}}},
        ThinningCase{"ASecondsLaterBackupsAreNewer",
                     "20270110-120000",
                     {{"20270110-110000-3", true},
                      {"20270110-110000-2", true},
                      {"20270110-110000", true},
                      {"20270110-100000", true},
                      {"20270110-090000", true},
                      {"20270110-080000", false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A save damaged on disk comes back from the newest backup that passes the check; backups that
// fail it are passed over with a line each and left as they were; the damaged save is kept.
struct RestoreCase {
    const char* name;
    std::vector<void (*)(const fs::path&)> spoilNewestFirst;  // what is done to each backup, newest first
    int expectedLevelNum;  // -1: no backup passes, a fresh save starts
};
void PrintTo(const RestoreCase& c, std::ostream* out) { *out << c.name; }

class SaveBackupsRestore : public SaveBackupsFolder, public ::testing::WithParamInterface<RestoreCase> {};

void Whole(const fs::path&) {}
void Garbage(const fs::path& path) { WriteBytes(path, std::string(8192, '\x17')); }
void Empty(const fs::path& path) { WriteBytes(path, ""); }
// A healthy database of something else.
void NotASave(const fs::path& path) {
    fs::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
}

TEST_P(SaveBackupsRestore, ADamagedSaveComesBackFromTheNewestGoodBackup) {
    const auto& spoil = GetParam().spoilNewestFirst;
    const int count = static_cast<int>(spoil.size());
    std::vector<fs::path> backups;  // oldest first: level counts 1, 2, 3 ...
    {
        auto store = Open();
        FillSave(*store);
        for (int i = 0; i < count; ++i) {
            store->SetInt("LevelNum", i + 1);
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "20270110-%02d0000", 10 + i);
            backups.push_back(*SaveBackups::Backup(*store, At(stamp)));
        }
        store->SetInt("LevelNum", 99);
        ASSERT_TRUE(store->Checkpoint().ok());
    }
    for (int i = 0; i < count; ++i) spoil[static_cast<size_t>(i)](backups[static_cast<size_t>(count - 1 - i)]);
    std::vector<std::string> backupBytes;
    for (const fs::path& backup : backups) backupBytes.push_back(ReadBytes(backup));
    DamageMiddle(save_);
    const std::string damagedBytes = ReadBytes(save_);

    ::testing::internal::CaptureStderr();
    auto store = Open();
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(store);

    const int expected = GetParam().expectedLevelNum;
    EXPECT_EQ(store->GetInt("LevelNum"), expected < 0 ? 0 : expected);
    const int skipped = expected < 0 ? count : count - expected;
    EXPECT_EQ(Lines(err), static_cast<size_t>(skipped + 1)) << err;
    const std::string last = err.substr(err.rfind('\n', err.size() - 2) + 1);
    if (expected < 0) {
        EXPECT_NE(last.find("started a fresh one"), std::string::npos) << err;
    } else {
        EXPECT_NE(last.find("restored the backup \"" + backups[size_t(expected - 1)].filename().string() + "\""),
                  std::string::npos)
            << err;
    }
    for (int i = 0; i < skipped; ++i)
        EXPECT_NE(err.find(backups[size_t(count - 1 - i)].string() + "\" is damaged"), std::string::npos) << err;

    // The damaged save is kept aside, byte for byte, and every backup is as it was.
    std::string aside;
    for (const std::string& name : NamesIn(folder_))
        if (name.starts_with("save.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) aside = name;
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadBytes(folder_ / aside), damagedBytes);
    for (size_t i = 0; i < backups.size(); ++i) EXPECT_EQ(ReadBytes(backups[i]), backupBytes[i]) << backups[i];

    // The restored save plays on and is kept.
    store->SetInt("Money", 7);
    store.reset();
    ::testing::internal::CaptureStderr();
    store = Open();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(store->GetInt("Money"), 7);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveBackupsRestore,
                         ::testing::Values(RestoreCase{"NewestIsWhole", {Whole, Whole}, 2},
                                           RestoreCase{"NewestIsDamaged", {DamageMiddle, Whole, Whole}, 2},
                                           RestoreCase{"TwoAreNoGood", {Truncate, NotASave, Whole}, 1},
                                           RestoreCase{"AnEmptyFileIsNoBackup", {Empty, Whole}, 1},
                                           RestoreCase{"NoneIsGood", {Garbage, Truncate}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A full disk, or a folder that cannot be made: the backup fails with a line, and the save and
// the backups before it are untouched.
TEST_F(SaveBackupsFolder, ABackupThatCannotBeWrittenIsALineAndPlayGoesOn) {
    auto store = Open();
    FillSave(*store);
    store->SetInt("LevelNum", 3);
    const fs::path earlier = *SaveBackups::Backup(*store, At("20270110-100000"));

    const auto full = SaveBackups::Backup(*store, At("20270110-110000"), {.maxPages = 2});
    ASSERT_FALSE(full.ok());
    EXPECT_NE(full.error().find("full"), std::string::npos) << full.error();
    EXPECT_EQ(NamesIn(backups_), std::set<std::string>{earlier.filename().string()}) << "no half copy is left";

    fs::remove_all(backups_);
    WriteBytes(backups_, "a file where the folder should be");
    SaveBackups::KeepFor(*store, [] { return At("20270110-120000"); });
    ::testing::internal::CaptureStderr();
    store->RequestBackup();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(err), 1u) << err;
    EXPECT_NE(err.find(backups_.string()), std::string::npos) << err;
    EXPECT_NE(err.find("play goes on"), std::string::npos) << err;

    store->SetInt("LevelNum", 4);
    store.reset();
    EXPECT_EQ(Open()->GetInt("LevelNum"), 4);
}

// A restore by hand takes only a bare name of one of this save's backups that is whole.
TEST_F(SaveBackupsFolder, ARestoreByNameRefusesAnythingButOneOfTheSavesGoodBackups) {
    const fs::path good = BackupAt(5, "20270110-100000");
    const fs::path damaged = BackupAt(6, "20270110-110000");
    Garbage(damaged);
    WriteBytes(folder_ / "other-20270110-100000.db", ReadBytes(good));
    WriteBytes(backups_ / "other-20270110-100000.db", ReadBytes(good));
    fs::create_symlink(good, backups_ / "save-20270110-120000.db");
    {
        auto store = Open();
        store->SetInt("LevelNum", 9);
    }
    const std::string saveBytes = ReadBytes(save_);
    const std::set<std::string> before = NamesIn(folder_);
    for (const std::string& name : {std::string(""), std::string(".."), std::string("../save.db"),
                                   "../backups/" + good.filename().string(), good.string(),
                                   std::string("backups/") + good.filename().string(), std::string("save.db"),
                                   std::string("other-20270110-100000.db"), std::string("save-20270110-130000.db"),
                                   std::string("save-20270110-120000.db"), damaged.filename().string()}) {
        const auto restored = SaveBackups::RestoreByName(save_, name);
        EXPECT_FALSE(restored.ok()) << "\"" << name << "\" was taken";
        EXPECT_EQ(ReadBytes(save_), saveBytes) << name;
        EXPECT_EQ(NamesIn(folder_), before) << name;
    }

    const auto restored = SaveBackups::RestoreByName(save_, good.filename().string());
    ASSERT_TRUE(restored.ok()) << restored.error();
    EXPECT_EQ(restored->backup.name, good.filename().string());
    ASSERT_TRUE(restored->movedAside);
    EXPECT_EQ(ReadBytes(*restored->movedAside), saveBytes) << "the save it replaced is kept";
    EXPECT_EQ(Open()->GetInt("LevelNum"), 5);
}
