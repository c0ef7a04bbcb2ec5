/*
 * Turns the JSON text of a data table into a map from row name to record, or into a single error
 * naming the first fault found. Each public parser hands ParseTable its table name, the rows that
 * must exist and a function that reads one row. ParseTable parses the text while watching for
 * repeated keys, reads each row through a RowReader and last looks for missing rows. Rows beyond
 * the required ones are accepted but must read just as well, while members that no reader asks for
 * are ignored.
 */
#include "game/core/DataTables.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/core/GunTypes.h"

namespace game {
namespace {

using nlohmann::json;

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

// What a JSON value is, in the words of an error message. Integers and floating-point
// numbers are told apart because integer fields accept only the former.
std::string KindOf(const json& value) {
    // These two tests come before type_name(), which says just "number" for both kinds.
    if (value.is_number_float()) return "floating-point number";
    if (value.is_number_integer()) return "integer";
    return value.type_name();
}

// The fault of a value read into an int field, or nothing if it was read.
std::optional<std::string> ReadInt(const json& value, int& out) {
    // Refuses 1.0 as well as "1". The library reads an integer too large for 64 bits as floating
    // point, so such a value is refused here too, not by the range tests below.
    if (!value.is_number_integer()) return "must be an integer, found " + KindOf(value);
    // nlohmann keeps non-negative integers unsigned and negative ones signed.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // Compared at 64 bits, before the cast could change the value: 2147483647 passes,
        // 2147483648 is a fault.
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return "must fit in a 32-bit integer, found " + value.dump();
        }
        out = static_cast<int>(number);
        return std::nullopt;
    }
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        return "must fit in a 32-bit integer, found " + value.dump();
    }
    out = static_cast<int>(number);
    return std::nullopt;
}

// Reads the members of one row by name. The first fault is kept as the table's error.
class RowReader {
public:
    // Keeps views and a reference, not copies, so the table name, row name and record must outlive
    // the reader.
    RowReader(std::string_view table, std::string_view row, const json& record)
        : table_(table), row_(row), record_(record) {}

    bool Int(std::string_view member, int& out) {
        const json* value = Find(member);
        if (value == nullptr) return false;
        // ReadInt returns a fault text, so a value here means failure; the output is then left
        // untouched.
        if (auto fault = ReadInt(*value, out)) return Fail(Quoted(member) + " " + *fault);
        return true;
    }

    // Double fields take integers as well: 1 and 1.0 are the same second.
    bool Double(std::string_view member, double& out) {
        const json* value = Find(member);
        if (value == nullptr) return false;
        if (!value->is_number()) {
            return Fail(Quoted(member) + " must be a number, found " + KindOf(*value));
        }
        out = value->get<double>();
        return true;
    }

    // On success the array replaces what the output held. If an entry is bad, the output keeps the
    // entries before it, so callers must drop the record on false, as ParseTable does. For [10,
    // "x"] the fault names the member with index [1].
    bool NonEmptyIntArray(std::string_view member, std::vector<int>& out) {
        const json* value = Find(member);
        if (value == nullptr) return false;
        if (!value->is_array()) {
            return Fail(Quoted(member) + " must be an array of integers, found " + KindOf(*value));
        }
        if (value->empty()) return Fail(Quoted(member) + " must not be empty");
        out.clear();
        out.reserve(value->size());
        for (std::size_t index = 0; index < value->size(); ++index) {
            int entry = 0;
            if (auto fault = ReadInt((*value)[index], entry)) {
                return Fail(Quoted(std::string(member) + "[" + std::to_string(index) + "]") + " " +
                            *fault);
            }
            out.push_back(entry);
        }
        return true;
    }

    // Moves the text out, so take it once, after a read has returned false.
    std::string TakeError() { return std::move(error_); }

private:
    // Null means the member is missing and the error is already set, so callers just return false.
    const json* Find(std::string_view member) {
        const auto found = record_.find(member);
        if (found == record_.end()) {
            error_ = Prefix() + "missing member " + Quoted(member);
            return nullptr;
        }
        return &*found;
    }

    // Returns false so that a read can record its fault and leave in one statement. A later
    // failure would overwrite the text, which is why row functions must stop at the first false.
    bool Fail(const std::string& problem) {
        error_ = Prefix() + "member " + problem;
        return false;
    }

    std::string Prefix() const { return std::string(table_) + ": row " + Quoted(row_) + ": "; }

    std::string_view table_;
    std::string_view row_;
    const json& record_;
    std::string error_;
};

// The JSON reader keeps the last of two equal keys without a word; a row or member written
// twice is a content mistake (usually a copy left unrenamed), so it is caught while parsing.
class DuplicateKeyWatch {
public:
    // Returns true in every case, because false would make the parser discard the value. Once a
    // fault is set, later events are skipped and the first one stands.
    bool OnEvent(int depth, json::parse_event_t event, const json& parsed) {
        if (!fault_.empty()) return true;
        // Depth 1 holds the rows of the table object, depth 2 the members of a row.
        if (event == json::parse_event_t::object_start && depth == 1) {
            // A new row begins, and rows share member names, so the names seen in the previous row
            // must be forgotten.
            memberKeys_.clear();
        } else if (event == json::parse_event_t::key && depth == 1) {
            row_ = parsed.get<std::string>();
            if (!rowKeys_.insert(row_).second) fault_ = "row " + Quoted(row_) + " appears twice";
        } else if (event == json::parse_event_t::key && depth == 2) {
            auto member = parsed.get<std::string>();
            if (!memberKeys_.insert(member).second) {
                fault_ = "row " + Quoted(row_) + ": member " + Quoted(member) + " appears twice";
            }
        }
        return true;
    }

    const std::string& Fault() const { return fault_; }

private:
    std::set<std::string> rowKeys_;
    std::set<std::string> memberKeys_;
    std::string row_;
    std::string fault_;
};

// The reader's messages start with an exception tag such as "[json.exception.parse_error.101] ".
std::string WithoutExceptionTag(std::string_view message) {
    if (!message.empty() && message.front() == '[') {
        const auto end = message.find("] ");
        if (end != std::string_view::npos) message.remove_prefix(end + 2);
    }
    return std::string(message);
}

engine::Error Fault(std::string_view table, const std::string& problem) {
    return engine::Error{std::string(table) + ": " + problem};
}

// Reads a whole table or fails at its first fault; no partial map is returned. The row function
// gets a reader and a fresh record, and returns false once the reader holds an error.
template <class Record, class ReadRecord>
engine::Expected<std::map<std::string, Record, std::less<>>> ParseTable(
    std::string_view table, std::string_view text, const std::vector<std::string>& requiredRows,
    ReadRecord readRecord) {
    DuplicateKeyWatch duplicates;
    json document;
    try {
        document = json::parse(
            text.begin(), text.end(),
            [&duplicates](int depth, json::parse_event_t event, json& parsed) {
                return duplicates.OnEvent(depth, event, parsed);
            });
    } catch (const json::exception& error) {
        return Fault(table, "not valid JSON: " + WithoutExceptionTag(error.what()));
    }
    // Tested before the duplicates, since the watch takes depth for rows and members: in
    // [{"a":1,"a":2}] it would report a repeated member where there is no row at all.
    if (!document.is_object()) {
        return Fault(table, "the table must be a JSON object, found " + KindOf(document));
    }
    if (!duplicates.Fault().empty()) return Fault(table, duplicates.Fault());

    std::map<std::string, Record, std::less<>> rows;
    for (const auto& [key, value] : document.items()) {
        if (!value.is_object()) {
            return Fault(table, "row " + Quoted(key) + " must be an object, found " + KindOf(value));
        }
        Record record{};
        RowReader reader(table, key, value);
        // The reader's error already carries the table and row, so it is returned without going
        // through Fault.
        if (!readRecord(reader, record)) return engine::Error{reader.TakeError()};
        rows.emplace(key, std::move(record));
    }
    // Checked in the order of the list, so the first absent name is the one reported.
    for (const std::string& key : requiredRows) {
        if (!rows.contains(key)) return Fault(table, "missing row " + Quoted(key));
    }
    return rows;
}

// Keys count from 0: HeadRowKey with a count of 3 gives Head0, Head1, Head2.
std::vector<std::string> NumberedKeys(std::string (*rowKey)(int), int count) {
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) keys.push_back(rowKey(index));
    return keys;
}

// The && chain stops at the first member that fails, which keeps that member's error. The order
// here therefore decides which of several faults is reported.
bool ReadShoot(RowReader& row, Shoot& gun) {
    return row.Int("Atk", gun.Atk) && row.Int("Accuracy", gun.Accuracy) &&
           row.Double("ShootSpeed", gun.ShootSpeed) && row.Int("Scope", gun.Scope) &&
           row.Int("Crit", gun.Crit) && row.Int("BulletNum", gun.BulletNum) &&
           row.Double("Cooling", gun.Cooling);
}

bool ReadSkin(RowReader& row, SkinData& skin) { return row.Int("AddHp", skin.AddHp); }

bool ReadLevel(RowReader& row, LevelData& level) {
    // A level needs at least one MiniLevel entry; an empty array is a fault.
    return row.NonEmptyIntArray("MiniLevel", level.MiniLevel) && row.Int("BaseHp", level.BaseHp);
}

}  // namespace

std::string HeadRowKey(int headIndex) { return "Head" + std::to_string(headIndex); }
std::string BodyRowKey(int bodyIndex) { return "Body" + std::to_string(bodyIndex); }
std::string LevelRowKey(int levelNum) { return "Level" + std::to_string(levelNum); }

engine::Expected<GunTable> ParseGunTable(std::string_view text) {
    // Built once, on the first call, from the gun type list, so a type added there also requires a
    // row in the table.
    static const std::vector<std::string> required = [] {
        std::vector<std::string> names;
        for (GunType type : AllGunTypes) names.emplace_back(GunTypeName(type));
        return names;
    }();
    return ParseTable<Shoot>("GunData", text, required, ReadShoot);
}

engine::Expected<SkinTable> ParseHeadTable(std::string_view text) {
    // The skin count sets which rows must exist, so raising it makes the table fail until the new
    // rows are written.
    static const std::vector<std::string> required = NumberedKeys(HeadRowKey, HeadSkinCount);
    return ParseTable<SkinData>("HeadData", text, required, ReadSkin);
}

engine::Expected<SkinTable> ParseBodyTable(std::string_view text) {
    static const std::vector<std::string> required = NumberedKeys(BodyRowKey, BodySkinCount);
    return ParseTable<SkinData>("BodyData", text, required, ReadSkin);
}

engine::Expected<LevelTable> ParseLevelTable(std::string_view text) {
    static const std::vector<std::string> required = NumberedKeys(LevelRowKey, LevelRowCount);
    return ParseTable<LevelData>("LevelData", text, required, ReadLevel);
}

}  // namespace game
