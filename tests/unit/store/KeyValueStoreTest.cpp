#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/store/KeyValueStore.h"
#include "unit/support/HeapAllocations.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

std::unique_ptr<KeyValueStore> OpenOrFail(const fs::path& path) {
    auto store = KeyValueStore::Open(path);
    EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error());
    return store.ok() ? std::move(store).value() : nullptr;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Files in `folder` whose names start with `prefix`.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(folder)) {
        if (item.path().filename().string().rfind(prefix, 0) == 0) found.push_back(item.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

class KeyValueStoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Parameterised tests are named "Test/Case": keep the folder one level deep.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder_ = fs::temp_directory_path() /
                  ("stillfire-store-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        path_ = folder_ / "save.db";
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    fs::path path_;
};

}  // namespace

TEST(KeyValueStore, NeverWrittenKeysReadZeroAndEmpty) {
    auto store = OpenOrFail(":memory:");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Money"), 0);
    EXPECT_EQ(store->GetString("UseGunName"), "");
    EXPECT_FALSE(store->HasKey("Money"));
    // Reading a key must not make it exist.
    EXPECT_FALSE(store->HasKey("UseGunName"));
}

TEST(KeyValueStore, CachedReadsSeeTheLatestSet) {
    auto store = OpenOrFail(":memory:");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Money"), 0);  // cached as never written
    store->SetInt("Money", 7);
    EXPECT_EQ(store->GetInt("Money"), 7);
    store->SetInt("Money", -3);
    EXPECT_EQ(store->GetInt("Money"), -3);

    const std::string& gun = store->GetString("UseGunName");
    store->SetString("UseGunName", "PistolDefault");
    EXPECT_EQ(gun, "PistolDefault");  // the reference follows the key
    store->SetString("UseGunName", "");
    EXPECT_EQ(store->GetString("UseGunName"), "");
    EXPECT_TRUE(store->HasKey("UseGunName"));  // written, even if empty
}

TEST(KeyValueStore, IntAndStringOfOneKeyAreIndependent) {
    auto store = OpenOrFail(":memory:");
    ASSERT_TRUE(store);
    store->SetInt("SMGDefault", 1);
    EXPECT_EQ(store->GetString("SMGDefault"), "");
    store->SetString("SMGDefault", "x");
    EXPECT_EQ(store->GetInt("SMGDefault"), 1);
    store->SetInt("SMGDefault", 2);
    EXPECT_EQ(store->GetString("SMGDefault"), "x");
}

TEST_F(KeyValueStoreFile, ValuesSurviveReopeningAndFoldersAreCreated) {
    path_ = folder_ / "a" / "b" / "save.db";
    {
        auto store = OpenOrFail(path_);
        ASSERT_TRUE(store);
        store->SetInt("Money", 1234);
        store->SetInt("Diamond", -5);
        store->SetInt("Big", 2147483647);
        store->SetString("UseGunName", "ShotGunDefault");
        store->SetString("HasNewGunLock", "中文");
        store->SetInt("UseGunName", 9);  // the other column of the same row
    }
    auto store = OpenOrFail(path_);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Money"), 1234);
    EXPECT_EQ(store->GetInt("Diamond"), -5);
    EXPECT_EQ(store->GetInt("Big"), 2147483647);
    EXPECT_EQ(store->GetString("UseGunName"), "ShotGunDefault");
    EXPECT_EQ(store->GetInt("UseGunName"), 9);
    EXPECT_EQ(store->GetString("HasNewGunLock"), "中文");
    EXPECT_TRUE(store->HasKey("Money"));
    EXPECT_FALSE(store->HasKey("LevelNum"));
}

TEST_F(KeyValueStoreFile, AnotherProgramReadingTheSaveAMomentMakesTheGameWaitNotFail) {
    // The other program holds a read of the file while the game makes its table.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sqlite_schema;", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    });
    auto store = KeyValueStore::Open(path_);
    letGo.join();
    sqlite3_close(reader);
    ASSERT_TRUE(store.ok()) << store.error();
    (*store)->SetInt("Money", 7);
    EXPECT_EQ((*store)->GetInt("Money"), 7);
    EXPECT_TRUE(FilesStartingWith(folder_, "save.db.corrupt").empty()) << "nothing was moved aside";
}

TEST_F(KeyValueStoreFile, DeleteAllForgetsEveryKeyOnDiskAndInTheCache) {
    {
        auto store = OpenOrFail(path_);
        ASSERT_TRUE(store);
        store->SetInt("Money", 10);
        store->SetString("UseGunName", "PistolDefault");
        const std::string& gun = store->GetString("UseGunName");
        store->DeleteAll();
        EXPECT_EQ(store->GetInt("Money"), 0);
        EXPECT_EQ(gun, "");
        EXPECT_FALSE(store->HasKey("Money"));
        store->SetInt("LevelNum", 3);  // the store keeps working
    }
    auto store = OpenOrFail(path_);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("Money"));
    EXPECT_FALSE(store->HasKey("UseGunName"));
    EXPECT_EQ(store->GetInt("LevelNum"), 3);
}

TEST_F(KeyValueStoreFile, CheckpointEmptiesTheLogAndKeepsTheValues) {
    auto store = OpenOrFail(path_);
    ASSERT_TRUE(store);
    for (int i = 0; i < 100; ++i) store->SetInt("Money", i);
    const fs::path log = fs::path(path_.string() + "-wal");
    ASSERT_GT(fs::file_size(log), 0u);  // no automatic checkpoint happened
    ASSERT_TRUE(store->Checkpoint().ok());
    EXPECT_EQ(fs::file_size(log), 0u);
    store.reset();
    store = OpenOrFail(path_);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Money"), 99);
}

// A group's sets are seen inside at once, reach the file together when the outermost group
// ends, and count as one commit; a group inside it joins it.
TEST_F(KeyValueStoreFile, AGroupReachesTheFileWholeWhenTheOutermostGroupEnds) {
    auto store = OpenOrFail(path_);
    ASSERT_TRUE(store);
    store->SetInt("Money", 5);
    const size_t commits = store->commits();
    // Another reader of the file sees only what was committed.
    const auto onDisk = [this](const char* key) { return OpenOrFail(path_)->GetInt(key); };
    {
        KeyValueStore::WriteGroup win(*store);
        store->SetInt("LevelNum", 1);
        store->SetInt("Money", store->GetInt("Money") + 100);
        EXPECT_EQ(store->GetInt("Money"), 105);
        {
            KeyValueStore::WriteGroup purchase(*store);
            store->SetString("UseGunIndex1", "AssaultRifleDefault");
            store->SetInt("WeaponNum", 2);
        }
        EXPECT_TRUE(store->inGroup()) << "the inner group's end leaves the outer one open";
        EXPECT_EQ(store->commits(), commits);
        EXPECT_EQ(onDisk("LevelNum"), 0);
        EXPECT_EQ(onDisk("WeaponNum"), 0);
        EXPECT_EQ(onDisk("Money"), 5);
    }
    EXPECT_FALSE(store->inGroup());
    EXPECT_EQ(store->commits(), commits + 1);
    EXPECT_EQ(store->failedWrites(), 0u);
    EXPECT_EQ(onDisk("LevelNum"), 1);
    EXPECT_EQ(onDisk("WeaponNum"), 2);
    EXPECT_EQ(onDisk("Money"), 105);
    EXPECT_EQ(OpenOrFail(path_)->GetString("UseGunIndex1"), "AssaultRifleDefault");

    // After the group each set commits on its own again.
    store->SetInt("Money", 7);
    EXPECT_EQ(store->commits(), commits + 2);
    EXPECT_EQ(onDisk("Money"), 7);
}

// Files that are not a healthy save: each is moved aside byte for byte, with its log files,
// and a fresh store starts in its place.
struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;  // a part of the line's reason that names the damage
};
void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

class KeyValueStoreBadFile : public KeyValueStoreFile,
                             public ::testing::WithParamInterface<BadFile> {};

TEST_P(KeyValueStoreBadFile, IsMovedAsideKeptAndReplacedByAFreshStore) {
    GetParam().make(path_);
    const std::string mainBytes = ReadBytes(path_);
    const fs::path log = path_.string() + "-wal";
    const std::optional<std::string> logBytes =
        fs::exists(log) ? std::optional(ReadBytes(log)) : std::nullopt;

    ::testing::internal::CaptureStderr();
    auto store = OpenOrFail(path_);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(store);

    const auto moved = FilesStartingWith(folder_, "save.db.corrupt-");
    ASSERT_FALSE(moved.empty());
    const fs::path aside = moved.front();  // the main file sorts before its -wal and -shm
    EXPECT_EQ(ReadBytes(aside), mainBytes);
    if (logBytes) {
        EXPECT_EQ(ReadBytes(aside.string() + "-wal"), *logBytes);
    }

    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(path_.string()), std::string::npos) << err;
    EXPECT_NE(err.find(aside.string()), std::string::npos) << err;
    EXPECT_NE(err.find(GetParam().reason), std::string::npos) << err;
    EXPECT_EQ(err.find("***"), std::string::npos) << "the check's header line is no reason: " << err;

    EXPECT_EQ(store->GetInt("Money"), 0);
    store->SetInt("Money", 42);
    store.reset();
    ::testing::internal::CaptureStderr();
    store = OpenOrFail(path_);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Money"), 42);
}

namespace {

void MakeGarbage(const fs::path& path) {
    std::string bytes;
    for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 7919) % 251);
    WriteBytes(path, bytes);
}

void MakeTextFile(const fs::path& path) { WriteBytes(path, "Money=100\n"); }

// A real save whose pages were overwritten: the header is fine, the tree behind it is not.
void MakeDamagedPages(const fs::path& path) {
    {
        auto store = KeyValueStore::Open(path);
        ASSERT_TRUE(store.ok());
        for (int i = 0; i < 3000; ++i) (*store)->SetInt("Key" + std::to_string(i), i);
    }
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 6u * 4096);
    for (size_t i = 2 * 4096; i < 5 * 4096; ++i) bytes[i] = '\x5a';
    WriteBytes(path, bytes);
}

// A real save cut short, as a copy that stopped or a full disk leaves it.
void MakeTruncated(const fs::path& path) {
    {
        auto store = KeyValueStore::Open(path);
        ASSERT_TRUE(store.ok());
        for (int i = 0; i < 3000; ++i) (*store)->SetInt("Key" + std::to_string(i), i);
        ASSERT_TRUE((*store)->Checkpoint().ok());  // every page in the file itself
    }
    fs::remove(path.string() + "-wal");
    fs::remove(path.string() + "-shm");
    const std::string whole = ReadBytes(path);
    ASSERT_GT(whole.size(), 6u * 4096);
    WriteBytes(path, whole.substr(0, whole.size() / 2 + 100));
}

// A garbage file with a garbage log next to it: both go aside together.
void MakeGarbageWithLog(const fs::path& path) {
    MakeGarbage(path);
    WriteBytes(path.string() + "-wal", "not a log");
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Cases, KeyValueStoreBadFile,
                         ::testing::Values(BadFile{"Garbage", MakeGarbage, "not a database"},
                                           BadFile{"TextFile", MakeTextFile, "not a database"},
                                           BadFile{"DamagedPages", MakeDamagedPages, "Page "},
                                           BadFile{"Truncated", MakeTruncated, "cut short"},
                                           BadFile{"GarbageWithLog", MakeGarbageWithLog, "not a database"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreFile, MovingAsideNeverOverwritesAnEarlierCopy) {
    // Occupy the names of this second and the next two, so the counter has to be used.
    std::vector<fs::path> decoys;
    const std::time_t now = std::time(nullptr);
    for (int ahead = 0; ahead < 3; ++ahead) {
        std::time_t t = now + ahead;
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        decoys.push_back(path_.string() + ".corrupt-" + stamp);
        WriteBytes(decoys.back(), "earlier copy " + std::to_string(ahead));
    }
    MakeGarbage(path_);
    ::testing::internal::CaptureStderr();
    auto store = OpenOrFail(path_);
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(store);
    for (size_t i = 0; i < decoys.size(); ++i) {
        EXPECT_EQ(ReadBytes(decoys[i]), "earlier copy " + std::to_string(i));
    }
    const auto moved = FilesStartingWith(folder_, "save.db.corrupt-");
    ASSERT_EQ(moved.size(), 4u);
    bool found = false;
    for (const auto& file : moved) {
        if (file.string().ends_with("-2")) {
            found = true;
            EXPECT_EQ(ReadBytes(file).size(), 8192u);
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(KeyValueStoreFile, AFileThatCannotBeOpenedIsAnErrorNamingIt) {
    // A folder where the file should be, and a file where a folder should be.
    fs::create_directories(path_);
    WriteBytes(folder_ / "plain", "x");
    for (const fs::path& path : {path_, folder_ / "plain" / "save.db"}) {
        ::testing::internal::CaptureStderr();
        auto store = KeyValueStore::Open(path);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        ASSERT_FALSE(store.ok()) << path;
        EXPECT_NE(store.error().find(path.parent_path().string()), std::string::npos)
            << store.error();
    }
    EXPECT_TRUE(fs::is_directory(path_));  // nothing was moved or removed
    EXPECT_EQ(ReadBytes(folder_ / "plain"), "x");
}

TEST(KeyValueStore, DefaultPathFollowsTheDataHomeConvention) {
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedData = oldData ? oldData : "";
    const std::string savedHome = oldHome ? oldHome : "";

    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(KeyValueStore::DefaultPath(), fs::path("/data/xdg/stillfire/save.db"));
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(KeyValueStore::DefaultPath(),
              fs::path("/home/player/.local/share/stillfire/save.db"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(KeyValueStore::DefaultPath(),
              fs::path("/home/player/.local/share/stillfire/save.db"));

    if (oldData) setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    if (oldHome) {
        setenv("HOME", savedHome.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

// A coin's pickup writes the money in the middle of a fight: once the key has been written,
// another write takes nothing from the heap, neither ours nor the database library's, on a
// save file as in memory; and every write is still committed at once. (On a file the log's
// index takes a block once per 4096 writes since the last checkpoint: the game checkpoints
// at every transition.)
TEST_F(KeyValueStoreFile, ASetOfAKeyWrittenBeforeAllocatesNothing) {
    constexpr int kCoins = 200;
    for (const bool onFile : {true, false}) {
        SCOPED_TRACE(onFile ? "save file" : "in memory");
        auto store = OpenOrFail(onFile ? path_ : fs::path(":memory:"));
        ASSERT_NE(store, nullptr);
        // The library's blocks are counted at all (an open store holds some).
        ASSERT_GT(KeyValueStore::libraryAllocationCount(), 0u);
        // The first writes after opening start the log and the library's caches.
        for (int warmUp = 0; warmUp < 4; ++warmUp) {
            store->SetInt("Money", 0);
            store->SetString("UseGunName", "SMGDefault");
        }
        const uint64_t heap = tests::HeapAllocations();
        const uint64_t library = KeyValueStore::libraryAllocationCount();
        for (int coin = 1; coin <= kCoins; ++coin) {
            store->SetInt("Money", coin);
            store->SetString("UseGunName", coin % 2 ? "PistolDefault" : "SMGDefault");
        }
        EXPECT_EQ(tests::HeapAllocations() - heap, 0u);
        EXPECT_EQ(KeyValueStore::libraryAllocationCount() - library, 0u);
        EXPECT_EQ(store->GetInt("Money"), kCoins);
        EXPECT_EQ(store->commits(), 8u + 2u * kCoins);
    }
}

// An edited save may hold numbers the game's counters cannot: they read as the nearest the game
// can hold, with a line naming the key, never as their low 32 bits (a negative balance).
TEST_F(KeyValueStoreFile, NumbersOutsideThirtyTwoBitsReadClampedWithALine) {
    {
        auto store = OpenOrFail(path_);
        ASSERT_NE(store, nullptr);
        store->SetInt("Money", 1);  // makes the file and its table
    }
    struct Case {
        const char* key;
        long long stored;
        int read;
        bool line;
    };
    const Case cases[] = {
        {"Money", 4294967296LL + 5, 2147483647, true},  // its low 32 bits would read 5
        {"Diamond", 2147483648LL, 2147483647, true},    // its low 32 bits would read negative
        {"LevelNum", -9000000000LL, -2147483647 - 1, true},
        {"WeaponNum", 2147483647LL, 2147483647, false},
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    for (const Case& c : cases) {
        const std::string sql = "INSERT OR REPLACE INTO kv(k, i, s) VALUES('" + std::string(c.key) + "', " +
                                std::to_string(c.stored) + ", '')";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    sqlite3_close(db);

    auto store = OpenOrFail(path_);
    ASSERT_NE(store, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(store->GetInt(c.key), c.read);
        EXPECT_EQ(store->GetInt(c.key), c.read);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.line ? 1 : 0) << err;
        if (c.line) {
            EXPECT_NE(err.find(c.key), std::string::npos) << err;
            EXPECT_NE(err.find(std::to_string(c.stored)), std::string::npos) << err;
        }
    }
}

// A disk that fills up in play: the game goes on with the values it sets (the mini level's
// number rises, or the same one is built for ever), the player is told once, and when there is
// room again everything that waited reaches the file in one commit, groups whole.
TEST_F(KeyValueStoreFile, AFullDiskKeepsTheNewValuesAndSavesThemWhenThereIsRoom) {
    auto store = OpenOrFail(path_);
    ASSERT_NE(store, nullptr);
    int toldFull = 0;
    store->SetBehindListener([&] { ++toldFull; });
    store->SetInt("MiniLevelNum", 1);
    store->SetInt("Money", 10);
    store->LimitPages(3);  // a tiny disk: a few new keys fill it

    ::testing::internal::CaptureStderr();
    const std::string filler(300, 'x');
    int filled = 0;
    while (!store->behind() && filled < 1000) store->SetString("Filler" + std::to_string(filled++), filler);
    ASSERT_TRUE(store->behind()) << "the file never filled up";
    EXPECT_EQ(toldFull, 1);
    // Play goes on: every set is read back at once, however many follow.
    store->SetInt("MiniLevelNum", 2);
    store->SetInt("Money", 11);
    {
        const KeyValueStore::WriteGroup win(*store);
        store->SetInt("LevelNum", 3);
        store->SetInt("Money", 50);
    }
    store->SetString("Filler" + std::to_string(filled++), filler);
    EXPECT_EQ(store->GetInt("MiniLevelNum"), 2);
    EXPECT_EQ(store->GetInt("Money"), 50);
    EXPECT_EQ(store->GetInt("LevelNum"), 3);
    EXPECT_TRUE(store->Checkpoint().ok()) << "a checkpoint tries again, and the log is still copied";
    EXPECT_TRUE(store->behind());
    EXPECT_EQ(toldFull, 1) << "told once while it stays full";

    // Room again: the next write saves everything that waited.
    store->LimitPages(0);
    store->SetInt("Money", 51);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(store->behind());
    EXPECT_EQ(store->pendingWrites(), 0u);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << "full once, room once: " << err;
    EXPECT_NE(err.find("room"), std::string::npos) << err;

    store.reset();
    store = OpenOrFail(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("MiniLevelNum"), 2);
    EXPECT_EQ(store->GetInt("LevelNum"), 3);
    EXPECT_EQ(store->GetInt("Money"), 51);
    for (int i = 0; i < filled; ++i) EXPECT_EQ(store->GetString("Filler" + std::to_string(i)), filler) << i;
}
