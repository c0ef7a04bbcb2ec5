// A healthy database that is not a save file (another program's, or an old layout) is moved
// aside untouched rather than written into.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "SaveFileCheck.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {
// Compares a database file byte for byte before and after the store meets it, which also catches
// changes that an SQL query would not show. Each case builds its file with plain SQLite in an
// emptied folder, opens it through the store, finds the renamed copy by its prefix, and then reads
// and writes the fresh store.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(ForeignDatabase, IsMovedAsideUntouchedAndAFreshStoreStarts) {
    const fs::path folder =
        fs::temp_directory_path() / ("stillfire-foreign-" + std::to_string(getpid()));
    for (const char* sql : {"CREATE TABLE kv(a, b); INSERT INTO kv VALUES(1, 2);",
                            "CREATE TABLE kv(k, i, s); INSERT INTO kv VALUES('Money', 5, NULL);",
                            "CREATE TABLE scores(name, points);"}) {
        SCOPED_TRACE(sql);
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path file = folder / "save.db";
        ASSERT_EQ(Execute(file, sql), "");
        const std::string bytes = ReadBytes(file);

        ::testing::internal::CaptureStderr();
        auto store = engine::KeyValueStore::Open(file);
        // Capture ends before the first check on the store, because a failing ASSERT returns at
        // once and would leave stderr captured.
        const std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(store.ok()) << store.error();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

        std::vector<fs::path> aside;
        for (const auto& item : fs::directory_iterator(folder)) {
            if (item.path().filename().string().starts_with("save.db.corrupt-")) {
                aside.push_back(item.path());
            }
        }
        ASSERT_EQ(aside.size(), 1u);  // nothing was opened for writing, so no log files
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
        // The second case stored Money = 5, so 0 here shows that nothing was carried over from the
        // old file.
        EXPECT_EQ((*store)->GetInt("Money"), 0);
        (*store)->SetInt("Money", 9);
        EXPECT_EQ((*store)->GetInt("Money"), 9);
    }
    fs::remove_all(folder);
}
