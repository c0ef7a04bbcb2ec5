/*
 * Drives the parse of a map text and reads its outer layout. ReadSections cuts the text into lines
 * and sorts them: header lines go straight to ReadHeader, while grid rows and enemy lines are
 * stored as views with their line numbers. Run then calls the other steps in a fixed order, each
 * building on what earlier ones left in map_, and returns the first error it meets.
 */
#include "game/level/map/LevelMapParser.h"

#include <filesystem>

#include "game/level/map/LevelMapText.h"

namespace game {

using engine::Error;
using engine::Expected;
using engine::Status;
using map_text::ParseNumber;
using map_text::StripComment;
using map_text::Tokens;
using map_text::Trim;

// The text is held as a view, so the caller's buffer must outlive the parser; the file name is
// copied. The map's name is the file name without folder and extension: "levels/m1.map" gives
// "m1".
LevelMapParser::LevelMapParser(std::string_view text, std::string_view fileName) : text_(text) {
    map_.fileName = std::string(fileName);
    map_.name = std::filesystem::path(std::string(fileName)).stem().string();
}

// The order matters: FindLevels reads the ramps' ends, and CheckRampEnds reads the raised flags
// that FindLevels sets. The map is moved out at the end, so a parser is good for one Run.
Expected<LevelMap> LevelMapParser::Run() {
    if (Status s = ReadSections(); !s) return Error{s.error()};
    if (Status s = ReadGrid(); !s) return Error{s.error()};
    if (Status s = FindLifts(); !s) return Error{s.error()};
    if (Status s = FindRamps(); !s) return Error{s.error()};
    if (Status s = FindLevels(); !s) return Error{s.error()};
    if (Status s = CheckRampEnds(); !s) return Error{s.error()};
    if (Status s = FindNoiseZones(); !s) return Error{s.error()};
    for (const auto& [line, text] : enemyLines_)
        if (Status s = ReadEnemy(line, text); !s) return Error{s.error()};
    if (Status s = TieEnemiesToMarks(); !s) return Error{s.error()};
    return std::move(map_);
}

Error LevelMapParser::Fail(int line, const std::string& what) const {
    return Error{map_text::LineMessage(map_.fileName, line, what)};
}

// The header up to "grid", the grid's rows up to a blank line or "enemies", then the enemy
// lines; the rows and the enemy lines are kept for the later steps.
Status LevelMapParser::ReadSections() {
    enum class Section { Header, Grid, AfterGrid, Enemies } section = Section::Header;
    int line = 0, gridKeyword = 0;
    size_t start = 0;
    // With <= a text without a closing newline still yields its last line, and an empty text
    // counts as one empty line. For "a\nb" start goes 0, 2, 4 and the loop ends after two lines.
    while (start <= text_.size()) {
        size_t end = text_.find('\n', start);
        if (end == std::string_view::npos) end = text_.size();
        std::string_view raw = text_.substr(start, end - start);
        // A carriage return left in place would count as one more column in a grid row.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        start = end + 1;
        ++line;
        const std::string_view plain = Trim(StripComment(raw));
        switch (section) {
            case Section::Header:
                if (plain.empty()) break;
                if (plain == "grid") {
                    section = Section::Grid;
                    gridKeyword = line;
                } else if (plain == "enemies") {
                    return Fail(line, "the enemy list comes after the grid");
                } else if (Status s = ReadHeader(line, plain); !s) {
                    return s;
                }
                break;
            case Section::Grid:
                // Grid lines are tested and kept raw, with no comment stripping or trimming, so
                // that a character's index in the row is its column. A line of blanks ends the
                // grid, and the word "enemies" may also follow the last row directly.
                if (Trim(raw).empty()) {
                    section = Section::AfterGrid;
                } else if (Trim(raw) == "enemies") {
                    section = Section::Enemies;
                } else {
                    gridRows_.push_back({line, raw});
                }
                break;
            case Section::AfterGrid:
                if (plain.empty()) break;
                if (plain != "enemies")
                    return Fail(line, "expected \"enemies\" after the grid's blank line, got \"" +
                                          std::string(plain) + "\"");
                section = Section::Enemies;
                break;
            case Section::Enemies:
                if (!plain.empty()) enemyLines_.emplace_back(line, plain);
                break;
        }
    }
    // A text that ends in the grid or just after it is accepted here, with an empty enemy list.
    if (section == Section::Header) return Fail(line, "no grid: the map needs a \"grid\" line and its rows");
    if (gridRows_.empty()) return Fail(gridKeyword, "the grid has no rows");
    return engine::Ok();
}

// Expects a line that is not empty, as tokens[0] is read unchecked; ReadSections skips empty ones.
// A repeated platform or noise setting replaces the earlier value.
Status LevelMapParser::ReadHeader(int line, std::string_view plain) {
    const auto tokens = Tokens(plain);
    if (tokens[0] == "platform") {
        auto h = tokens.size() == 2 ? ParseNumber(tokens[1]) : std::nullopt;
        if (!h || *h <= 0.0f || *h > 4.0f) return Fail(line, "platform height must be a number above 0, at most 4");
        map_.platformHeight = *h;
        return engine::Ok();
    }
    if (tokens[0] == "noise") {
        for (size_t i = 1; i < tokens.size(); ++i) {
            // Without '=' the whole token is taken as the name and the value stays unset, so a
            // known name is then refused for lacking a number.
            const size_t eq = tokens[i].find('=');
            const std::string_view name = tokens[i].substr(0, eq);
            std::optional<float> value;
            if (eq != std::string_view::npos) value = ParseNumber(tokens[i].substr(eq + 1));
            float* target = name == "alert_range" ? &map_.noiseAlertRange
                            : name == "cooldown"  ? &map_.noiseCooldown
                                                  : nullptr;
            if (!target)
                return Fail(line, "unknown noise setting '" + std::string(name) + "' (settings: alert_range, cooldown)");
            if (!value || *value < 0.0f)
                return Fail(line, "noise setting '" + std::string(name) + "' needs a number of 0 or more");
            *target = *value;
        }
        return engine::Ok();
    }
    if (tokens[0] == "hint") {
        if (tokens.size() < 4 || (tokens[2] != "shown" && tokens[2] != "hidden"))
            return Fail(line, "a hint line reads: hint <name> shown|hidden <text>");
        MapHint hint;
        hint.name = std::string(tokens[1]);
        hint.shown = tokens[2] == "shown";
        // The text is cut from the line at the fourth token's offset rather than joined from
        // tokens, which keeps its inner spacing: in "hint go shown Walk  on" it starts at 14 and
        // keeps both spaces. This needs the tokens to be views into `plain`.
        hint.text = std::string(Trim(plain.substr(static_cast<size_t>(tokens[3].data() - plain.data()))));
        hint.line = line;
        for (const MapHint& h : map_.hints)
            if (h.name == hint.name) return Fail(line, "hint \"" + hint.name + "\" is given twice");
        map_.hints.push_back(std::move(hint));
        return engine::Ok();
    }
    return Fail(line, "unknown header line \"" + std::string(tokens[0]) +
                          "\" (expected platform, noise, hint or grid)");
}

}  // namespace game
