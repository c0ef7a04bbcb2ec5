// A group that cannot be saved is dropped whole. While another program holds the file's write
// lock the group cannot begin; when the file cannot grow (a full disk: here the process's
// file-size limit), its commit fails. Either way the file and the cache keep what was there
// before the group, the failure is one line on stderr, and later sets of the group are not
// saved on their own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "SaveFileCheck.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

class DroppedGroup : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("stillfire-dropped-group-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        file_ = folder_ / "save.db";
        auto opened = KeyValueStore::Open(file_);
        ASSERT_TRUE(opened.ok()) << opened.error();
        store_ = std::move(*opened);
        store_->SetInt("LevelNum", 3);
        store_->SetInt("Money", 600);
        store_->SetString("HasNewGunLock", "SMGDefault");
        ASSERT_TRUE(store_->Checkpoint().ok());
    }
    void TearDown() override {
        store_.reset();
        fs::remove_all(folder_);
    }

    // A win's writes inside one group; `inside` runs with the group open, after three writes.
    void Win(const std::function<void()>& inside = [] {}) {
        KeyValueStore::WriteGroup win(*store_);
        store_->SetInt("LevelNum", store_->GetInt("LevelNum") + 1);
        store_->SetInt("Money", store_->GetInt("Money") + 400);
        store_->SetString("HasNewGunLock", "SniperRifleDefault");
        inside();
        store_->SetInt("SniperRifleDefault", 1);
        store_->SetString("UseGunIndex3", "SniperRifleDefault");
        store_->SetInt("WeaponNum", 4);
    }

    // What was there before the win, in the cache and in the file.
    void ExpectNothingOfTheWin() {
        for (KeyValueStore* store : {store_.get(), Reopened()}) {
            SCOPED_TRACE(store == store_.get() ? "the cache" : "the file");
            EXPECT_EQ(store->GetInt("LevelNum"), 3);
            EXPECT_EQ(store->GetInt("Money"), 600);
            EXPECT_EQ(store->GetString("HasNewGunLock"), "SMGDefault");
            EXPECT_FALSE(store->HasKey("SniperRifleDefault"));
            EXPECT_FALSE(store->HasKey("UseGunIndex3"));
            EXPECT_FALSE(store->HasKey("WeaponNum"));
        }
    }

    KeyValueStore* Reopened() {
        auto opened = KeyValueStore::Open(file_);
        EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error());
        reopened_ = opened.ok() ? std::move(*opened) : nullptr;
        return reopened_.get();
    }

    fs::path folder_;
    fs::path file_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<KeyValueStore> reopened_;
};

size_t Lines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

// While it lives, the process cannot make a file longer than a few hundred bytes, as on a full
// disk: writing past that fails (EFBIG instead of the SIGXFSZ signal).
class FileCannotGrow {
public:
    FileCannotGrow() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &signal_);
        getrlimit(RLIMIT_FSIZE, &limit_);
        rlimit full = limit_;
        full.rlim_cur = 512;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FileCannotGrow() {
        setrlimit(RLIMIT_FSIZE, &limit_);
        sigaction(SIGXFSZ, &signal_, nullptr);
    }
    FileCannotGrow(const FileCannotGrow&) = delete;
    FileCannotGrow& operator=(const FileCannotGrow&) = delete;

private:
    rlimit limit_{};
    struct sigaction signal_ {};
};

}  // namespace

TEST_F(DroppedGroup, ALockedFileSavesNoneOfTheGroup) {
    std::string err;
    {
        HeldWriteLock lock(file_);
        ASSERT_TRUE(lock.held());
        ::testing::internal::CaptureStderr();
        Win();
        err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(store_->failedWrites(), 6u);
    }
    EXPECT_EQ(Lines(err), 1u) << err;
    EXPECT_NE(err.find("\"LevelNum\""), std::string::npos) << "named by its first key: " << err;
    ExpectNothingOfTheWin();

    // The lock is gone: the next group is saved whole.
    const size_t commits = store_->commits();
    Win();
    EXPECT_EQ(store_->commits(), commits + 1);
    EXPECT_EQ(Reopened()->GetInt("WeaponNum"), 4);
    EXPECT_EQ(reopened_->GetInt("LevelNum"), 4);
}

TEST_F(DroppedGroup, ACommitThatCannotBeWrittenSavesNoneOfTheGroup) {
    ::testing::internal::CaptureStderr();
    {
        std::optional<FileCannotGrow> full;
        // The log was emptied by the checkpoint: it cannot take the group's pages now.
        Win([&] { full.emplace(); });
    }
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(Lines(err), 1u) << err;
    EXPECT_NE(err.find(file_.string()), std::string::npos) << err;
    EXPECT_EQ(store_->failedWrites(), 6u) << "every set of the group is lost with it";
    ExpectNothingOfTheWin();
    EXPECT_EQ(IntegrityCheck(file_), "ok");

    Win();
    EXPECT_EQ(Reopened()->GetInt("WeaponNum"), 4);
    EXPECT_EQ(reopened_->GetInt("Money"), 1000);
}

// A reset of the progress inside a group that is dropped forgets nothing, not even the keys
// first read after the reset.
TEST_F(DroppedGroup, AResetInADroppedGroupForgetsNothing) {
    Reopened()->SetInt("Diamond", 9);  // on disk, not yet in the store's cache
    reopened_.reset();
    ASSERT_TRUE(store_->Checkpoint().ok());
    ::testing::internal::CaptureStderr();
    {
        std::optional<FileCannotGrow> full;  // outlives the group, whose end commits
        KeyValueStore::WriteGroup reset(*store_);
        store_->DeleteAll();
        EXPECT_EQ(store_->GetInt("Diamond"), 0);
        EXPECT_EQ(store_->GetInt("Money"), 0);
        full.emplace();
        store_->SetInt("Money", 1);
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(store_->GetInt("Diamond"), 9);
    EXPECT_EQ(store_->GetInt("Money"), 600);
    EXPECT_EQ(store_->GetInt("LevelNum"), 3);
    EXPECT_EQ(Reopened()->GetInt("Diamond"), 9);
}
