#pragma once
// Small steps on a library connection that the store and its backups both take. For the
// store's own files only.
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace engine::sql {

// Runs `sql` to its end; `first` receives the first column of the first row.
inline int Run(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool isFirst = true;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (isFirst && first != nullptr) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            first->assign(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
        isFirst = false;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The first finding of an integrity check, without the line that only says which database it
// looked at.
inline std::string FirstFinding(std::string_view verdict) {
    size_t start = 0;
    while (start < verdict.size()) {
        const size_t end = std::min(verdict.find('\n', start), verdict.size());
        const std::string_view line = verdict.substr(start, end - start);
        if (!line.empty() && !line.starts_with("*** in database")) return std::string(line);
        start = end + 1;
    }
    return std::string(verdict);
}

}  // namespace engine::sql
