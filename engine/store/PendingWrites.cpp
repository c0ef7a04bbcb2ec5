// A full disk: the store keeps the values play sets and writes them once there is room, so a
// disk that fills up never freezes the game on the mini level it could not save.
#include <sqlite3.h>

#include <algorithm>
#include <iostream>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreConnection.h"

namespace engine {

void KeyValueStore::KeepPending(std::string_view key) {
    if (std::find(pendingKeys_.begin(), pendingKeys_.end(), key) == pendingKeys_.end()) pendingKeys_.emplace_back(key);
}

void KeyValueStore::FallBehind(std::string_view key, int code, std::string_view message) {
    if (connection_->inTransaction()) connection_->Rollback();
    if (inGroup()) {
        // What the group set so far left the disk with the transaction; the cache keeps it. A
        // delete of every key in the group waits too, before what was set after it.
        if (groupDeletedAll_) {
            pendingKeys_.clear();
            pendingDeleteAll_ = true;
        }
        for (const auto& [node, before] : beforeGroup_)
            if (node->second.exists) KeepPending(node->first);
        groupWrites_ = 0;
    }
    if (behind_) return;
    behind_ = true;
    std::cerr << "stillfire: could not save \"" << key << "\" in the save file \"" << path_.native() << "\": "
              << message << " (code " << code << "); play goes on with the values it sets, and they are saved "
              << "as soon as there is room\n";
    if (onFallingBehind_) onFallingBehind_();
}

bool KeyValueStore::CatchUp() {
    if (!behind_) return true;
    if (inGroup()) return false;  // the group's end tries
    if (connection_->Run("BEGIN IMMEDIATE") != SQLITE_OK) return false;
    int rc = pendingDeleteAll_ ? connection_->Step(connection_->deleteAll) : SQLITE_OK;
    for (const std::string& key : pendingKeys_) {
        if (rc != SQLITE_OK) break;
        const auto found = cache_.find(key);
        if (found == cache_.end() || !found->second.exists) continue;
        const Entry& entry = found->second;
        sqlite3_stmt* row = connection_->setRow;
        sqlite3_bind_text(row, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(row, 2, entry.i);
        sqlite3_bind_text(row, 3, entry.s.data(), static_cast<int>(entry.s.size()), SQLITE_STATIC);
        rc = connection_->Step(row);
    }
    if (rc == SQLITE_OK) rc = connection_->Run("COMMIT");
    if (rc != SQLITE_OK) {
        if (connection_->inTransaction()) connection_->Rollback();
        return false;  // still no room: they wait for the next write or checkpoint
    }
    ++commits_;
    std::cerr << "stillfire: there is room again in the save file \"" << path_.native() << "\": the "
              << pendingWrites() << " values that waited are saved\n";
    pendingKeys_.clear();
    pendingDeleteAll_ = false;
    behind_ = false;
    return true;
}

void KeyValueStore::LimitPages(int pages) {
    const std::string pragma =
        "PRAGMA max_page_count = " + std::to_string(pages > 0 ? pages : 1073741823);  // the library's most
    connection_->Run(pragma.c_str());
}

}  // namespace engine
