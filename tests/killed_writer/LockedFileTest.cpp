// While another program holds the save file's write lock every set fails: the failure is
// reported once per kind, and the store keeps showing what is really on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "SaveFileCheck.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

TEST(LockedSaveFile, FailedWritesKeepTheCommittedValuesAndAreReportedOnce) {
    const fs::path folder =
        fs::temp_directory_path() / ("stillfire-locked-" + std::to_string(getpid()));
    fs::remove_all(folder);
    const fs::path file = folder / "save.db";
    {
        auto opened = engine::KeyValueStore::Open(file);
        ASSERT_TRUE(opened.ok()) << opened.error();
        engine::KeyValueStore& store = **opened;
        store.SetInt("Money", 1);
        store.SetString("UseGunName", "PistolDefault");

        std::string err;
        {
            HeldWriteLock lock(file);
            ASSERT_TRUE(lock.held());
            ::testing::internal::CaptureStderr();
            store.SetInt("Money", 2);
            store.SetInt("Money", 3);
            store.SetString("UseGunName", "SMGDefault");
            store.SetInt("Diamond", 5);  // a key the cache has not seen yet
            store.DeleteAll();
            err = ::testing::internal::GetCapturedStderr();

            EXPECT_EQ(store.GetInt("Money"), 1);
            EXPECT_EQ(store.GetString("UseGunName"), "PistolDefault");
            EXPECT_EQ(store.GetInt("Diamond"), 0);
            EXPECT_FALSE(store.HasKey("Diamond"));
            EXPECT_EQ(store.failedWrites(), 5u);
        }
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("\"Money\""), std::string::npos) << err;
        EXPECT_NE(err.find(file.string()), std::string::npos) << err;

        // The lock is gone: writing works again.
        store.SetInt("Money", 4);
        EXPECT_EQ(store.GetInt("Money"), 4);
        EXPECT_EQ(store.failedWrites(), 5u);
    }
    auto reopened = engine::KeyValueStore::Open(file);
    ASSERT_TRUE(reopened.ok()) << reopened.error();
    EXPECT_EQ((*reopened)->GetInt("Money"), 4);
    EXPECT_EQ((*reopened)->GetString("UseGunName"), "PistolDefault");
    EXPECT_FALSE((*reopened)->HasKey("Diamond"));
    fs::remove_all(folder);
}
