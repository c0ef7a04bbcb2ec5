#pragma once
// The database behind a KeyValueStore: the library's handle and the statements prepared once
// for the store's reads and writes. For the store's own files only.
#include <sqlite3.h>

#include <string>

#include "engine/store/KeyValueStore.h"
#include "engine/store/SqlSteps.h"

namespace engine {

struct KeyValueStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* setInt = nullptr;
    sqlite3_stmt* setString = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    sqlite3_stmt* setRow = nullptr;  // both columns of a key, for values written late
    bool inMemory = false;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        for (sqlite3_stmt* statement : {select, setInt, setString, deleteAll, setRow}) {
            sqlite3_finalize(statement);
        }
        sqlite3_close_v2(db);
    }

    // Closes without copying the log into the file: a damaged file is kept as it was found.
    void CloseUntouched() {
        if (db != nullptr) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }

    const char* message() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

    // Runs `sql` to its end; `firstText` receives the first column of the first row.
    int Run(const char* sql, std::string* firstText = nullptr) { return sql::Run(db, sql, firstText); }

    sqlite3_stmt* Prepared(KeyValueStore::Statement which) const {
        switch (which) {
            case KeyValueStore::Statement::SetInt:
                return setInt;
            case KeyValueStore::Statement::SetString:
                return setString;
            case KeyValueStore::Statement::DeleteAll:
                return deleteAll;
        }
        return nullptr;
    }

    // Runs a prepared write to its end. Returns the result code.
    int Step(sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    bool inTransaction() const { return sqlite3_get_autocommit(db) == 0; }
    void Rollback() { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); }
};

}  // namespace engine
