#pragma once
// The words of a level map file, for the files of the map parser (LevelMapParser*.cpp) and the
// map checks: lines without their comment, the tokens of a line, numbers, a character as a
// message shows it, and the "file:line: message" form every fault takes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::map_text {

// Without leading blanks and trailing blanks or a carriage return.
std::string_view Trim(std::string_view s);
// The line up to its "//", if it has one.
std::string_view StripComment(std::string_view s);
// The words of a line, split at spaces and tabs.
std::vector<std::string_view> Tokens(std::string_view s);
// A finite number written as the whole token.
std::optional<float> ParseNumber(std::string_view s);

// "'x'" for a printable character, words for a space or a tab, the byte's value otherwise.
std::string Quoted(char c);

// "a, b, c": the names of a table's entries, skipping those whose name is empty.
template <class Table, class Name>
std::string ListOf(const Table& table, Name name) {
    std::string out;
    for (const auto& entry : table) {
        const std::string_view n = name(entry);
        if (n.empty()) continue;
        out += (out.empty() ? "" : ", ") + std::string(n);
    }
    return out;
}

// "content/levels/Level3_1.map:12: what".
std::string LineMessage(const std::string& fileName, int line, const std::string& what);

}  // namespace game::map_text
