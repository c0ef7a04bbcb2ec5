/*
 * Gives the tests a view of the file through SQLite connections separate from the store's. The two
 * functions close theirs before returning, while the lock object keeps its own open, since the
 * lock lasts only as long as that transaction.
 */
#include "SaveFileCheck.h"

#include <sqlite3.h>

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string verdict;
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database that would
    // pass the check.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        verdict = "cannot open: " + std::string(sqlite3_errmsg(db));
    } else {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        } else {
            verdict = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return verdict;
}

std::string Execute(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string error;
    char* message = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
    } else if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = message;
    }
    sqlite3_free(message);
    sqlite3_close(db);
    return error;
}

HeldWriteLock::HeldWriteLock(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) return;
    // IMMEDIATE takes the write lock right away; a plain BEGIN would wait for the first write.
    held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

HeldWriteLock::~HeldWriteLock() {
    if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
}
