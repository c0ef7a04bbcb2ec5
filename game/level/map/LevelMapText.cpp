/*
 * Splits a map line into words and numbers and words the messages about them. The functions that
 * take a line apart return views into the caller's text rather than copies, so that text must
 * outlive their results. No state is kept between calls.
 */
#include "game/level/map/LevelMapText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace game::map_text {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view StripComment(std::string_view s) {
    const size_t at = s.find("//");
    return at == std::string_view::npos ? s : s.substr(0, at);
}

std::vector<std::string_view> Tokens(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        // Trailing blanks leave i and j both at the end, so no empty token is stored.
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

std::optional<float> ParseNumber(std::string_view s) {
    float value = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // "1.5x" parses as 1.5 but stops at the x, so the end check turns it down; from_chars also
    // reads "inf" and "nan", which isfinite rejects.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string Quoted(char c) {
    if (c >= 0x21 && c <= 0x7e) return std::string("'") + c + "'";
    if (c == ' ') return "' ' (a space)";
    if (c == '\t') return "a tab";
    char buf[16];
    std::snprintf(buf, sizeof buf, "byte 0x%02X", static_cast<unsigned char>(c));
    return buf;
}

std::string LineMessage(const std::string& fileName, int line, const std::string& what) {
    return fileName + ":" + std::to_string(line) + ": " + what;
}

}  // namespace game::map_text
