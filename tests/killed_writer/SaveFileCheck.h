#pragma once
// Looks at a save file from outside the store, with SQLite itself.
#include <filesystem>
#include <string>

// The first line of PRAGMA integrity_check ("ok" for a healthy file), or the open error.
std::string IntegrityCheck(const std::filesystem::path& file);
// Runs SQL statements on the file; returns "" or the error.
std::string Execute(const std::filesystem::path& file, const std::string& sql);

// Another program holding the file's write lock for as long as the object lives.
class HeldWriteLock {
public:
    explicit HeldWriteLock(const std::filesystem::path& file);
    ~HeldWriteLock();
    HeldWriteLock(const HeldWriteLock&) = delete;
    HeldWriteLock& operator=(const HeldWriteLock&) = delete;
    bool held() const { return held_; }

private:
    struct sqlite3* db_ = nullptr;
    bool held_ = false;
};
