#include "game/level/map/LevelMap.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace game {

namespace {

using engine::Error;
using engine::Expected;
using engine::Status;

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
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

std::optional<float> ParseNumber(std::string_view s) {
    float value = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool IsEnemyMark(char c) { return (c >= '1' && c <= '9') || (c >= 'A' && c <= 'Z'); }
bool IsPatrolLetter(char c) { return c >= 'a' && c <= 'z' && c != 'v'; }

std::optional<MapCell> CellFromChar(char c) {
    MapCell cell;
    switch (c) {
        case '~': cell.kind = CellKind::Void; return cell;
        case '.': cell.kind = CellKind::Floor; return cell;
        case '=': cell.kind = CellKind::Platform; cell.raised = true; return cell;
        case '#': cell.kind = CellKind::Wall; return cell;
        case ':': cell.kind = CellKind::AirWall; return cell;
        case '+': cell.kind = CellKind::Crate; return cell;
        case '-': cell.kind = CellKind::LowWall; return cell;
        case '@': cell.kind = CellKind::StartLift; return cell;
        case '*': cell.kind = CellKind::EndLift; return cell;
        case '!': cell.kind = CellKind::NoiseZone; return cell;
        case '^': cell.kind = CellKind::Ramp; cell.rise = RampRise::North; return cell;
        case 'v': cell.kind = CellKind::Ramp; cell.rise = RampRise::South; return cell;
        case '<': cell.kind = CellKind::Ramp; cell.rise = RampRise::West; return cell;
        case '>': cell.kind = CellKind::Ramp; cell.rise = RampRise::East; return cell;
        default: break;
    }
    if (IsEnemyMark(c)) {
        cell.kind = CellKind::EnemyMark;
    } else if (IsPatrolLetter(c)) {
        cell.kind = CellKind::PatrolPoint;
    } else {
        return std::nullopt;
    }
    cell.mark = c;
    return cell;
}

// Cells that stand on the floor or on the platform: which one is read from their neighbours.
bool NeedsLevel(CellKind k) {
    return k == CellKind::EnemyMark || k == CellKind::PatrolPoint || k == CellKind::NoiseZone ||
           k == CellKind::Crate || k == CellKind::LowWall;
}

std::string Quoted(char c) {
    if (c >= 0x21 && c <= 0x7e) return std::string("'") + c + "'";
    if (c == ' ') return "' ' (a space)";
    if (c == '\t') return "a tab";
    char buf[16];
    std::snprintf(buf, sizeof buf, "byte 0x%02X", static_cast<unsigned char>(c));
    return buf;
}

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

constexpr std::array<std::pair<std::string_view, EnemyPatrolType>, 3> PatrolWords{{
    {"rewind", EnemyPatrolType::Rewind},
    {"loop", EnemyPatrolType::Loop},
    {"facing", EnemyPatrolType::FacingOnly},
}};

struct GridRow {
    int line;
    std::string_view text;
};

class Parser {
public:
    Parser(std::string_view text, std::string_view fileName) : text_(text) {
        map_.fileName = std::string(fileName);
        map_.name = std::filesystem::path(std::string(fileName)).stem().string();
    }

    Expected<LevelMap> Run() {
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

private:
    Error Fail(int line, const std::string& what) const {
        return Error{map_.fileName + ":" + std::to_string(line) + ": " + what};
    }
    std::string At(CellPos p) const { return "at column " + std::to_string(p.column + 1); }
    MapCell& CellRef(int column, int row) { return map_.cells[static_cast<size_t>(row * map_.columns + column)]; }

    // --- sections: header lines, "grid" and its rows, "enemies" and its lines ---

    Status ReadSections() {
        enum class Section { Header, Grid, AfterGrid, Enemies } section = Section::Header;
        int line = 0, gridKeyword = 0;
        size_t start = 0;
        while (start <= text_.size()) {
            size_t end = text_.find('\n', start);
            if (end == std::string_view::npos) end = text_.size();
            std::string_view raw = text_.substr(start, end - start);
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
        if (section == Section::Header) return Fail(line, "no grid: the map needs a \"grid\" line and its rows");
        if (gridRows_.empty()) return Fail(gridKeyword, "the grid has no rows");
        return engine::Ok();
    }

    Status ReadHeader(int line, std::string_view plain) {
        const auto tokens = Tokens(plain);
        if (tokens[0] == "platform") {
            auto h = tokens.size() == 2 ? ParseNumber(tokens[1]) : std::nullopt;
            if (!h || *h <= 0.0f || *h > 4.0f) return Fail(line, "platform height must be a number above 0, at most 4");
            map_.platformHeight = *h;
            return engine::Ok();
        }
        if (tokens[0] == "noise") {
            for (size_t i = 1; i < tokens.size(); ++i) {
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

    // --- the grid ---

    Status ReadGrid() {
        map_.gridLine = gridRows_.front().line;
        map_.columns = static_cast<int>(gridRows_.front().text.size());
        map_.rows = static_cast<int>(gridRows_.size());
        map_.cells.reserve(static_cast<size_t>(map_.columns * map_.rows));
        std::map<char, CellPos> enemyMarks;
        for (int row = 0; row < map_.rows; ++row) {
            const GridRow& r = gridRows_[static_cast<size_t>(row)];
            if (static_cast<int>(r.text.size()) != map_.columns)
                return Fail(r.line, "this row is " + std::to_string(r.text.size()) + " characters wide, the first row " +
                                        std::to_string(map_.columns));
            for (int column = 0; column < map_.columns; ++column) {
                const char c = r.text[static_cast<size_t>(column)];
                auto cell = CellFromChar(c);
                const CellPos pos{column, row};
                if (!cell) return Fail(r.line, "unknown map character " + Quoted(c) + " " + At(pos));
                if (cell->kind == CellKind::EnemyMark || cell->kind == CellKind::PatrolPoint) {
                    auto& marks = cell->kind == CellKind::EnemyMark ? enemyMarks : map_.patrolPoints;
                    auto [it, added] = marks.emplace(c, pos);
                    if (!added)
                        return Fail(r.line, std::string(cell->kind == CellKind::EnemyMark ? "enemy mark " : "patrol point ") +
                                                Quoted(c) + " " + At(pos) + " is already used at line " +
                                                std::to_string(map_.LineOfRow(it->second.row)) + " column " +
                                                std::to_string(it->second.column + 1));
                }
                map_.cells.push_back(*cell);
            }
        }
        enemyMarks_ = std::move(enemyMarks);
        return engine::Ok();
    }

    // 4-connected groups of the cells that pass `test`, each in scan order, the groups in the
    // scan order of their first cells.
    std::vector<std::vector<CellPos>> Groups(const std::function<bool(const MapCell&)>& test) const {
        std::vector<std::vector<CellPos>> groups;
        std::vector<char> seen(map_.cells.size(), 0);
        for (int row = 0; row < map_.rows; ++row)
            for (int column = 0; column < map_.columns; ++column) {
                const size_t i = static_cast<size_t>(row * map_.columns + column);
                if (seen[i] || !test(map_.cells[i])) continue;
                std::vector<CellPos> group{{column, row}};
                seen[i] = 1;
                for (size_t k = 0; k < group.size(); ++k) {
                    const CellPos p = group[k];
                    const CellPos next[] = {{p.column + 1, p.row}, {p.column - 1, p.row}, {p.column, p.row + 1}, {p.column, p.row - 1}};
                    for (CellPos q : next) {
                        if (!map_.Inside(q.column, q.row)) continue;
                        const size_t j = static_cast<size_t>(q.row * map_.columns + q.column);
                        if (seen[j] || !test(map_.cells[j])) continue;
                        seen[j] = 1;
                        group.push_back(q);
                    }
                }
                std::sort(group.begin(), group.end(), [](CellPos a, CellPos b) {
                    return a.row != b.row ? a.row < b.row : a.column < b.column;
                });
                groups.push_back(std::move(group));
            }
        return groups;
    }

    // The bounding block of a group, if the group fills it.
    static std::optional<CellRect> FilledRect(const std::vector<CellPos>& group) {
        CellRect r{group[0].column, group[0].row, group[0].column, group[0].row};
        for (CellPos p : group) {
            r.column0 = std::min(r.column0, p.column);
            r.column1 = std::max(r.column1, p.column);
            r.row0 = std::min(r.row0, p.row);
            r.row1 = std::max(r.row1, p.row);
        }
        if (static_cast<int>(group.size()) != r.Columns() * r.Rows()) return std::nullopt;
        return r;
    }

    Status FindLift(CellKind kind, const char* what, bool required, std::optional<CellPos>& out) {
        const auto groups = Groups([kind](const MapCell& c) { return c.kind == kind; });
        if (groups.empty()) {
            if (required)
                return Fail(map_.gridLine, std::string("missing ") + what + ": the map needs a 4 x 4 block of '" +
                                               (kind == CellKind::StartLift ? '@' : '*') + "'");
            return engine::Ok();
        }
        if (groups.size() > 1) {
            const CellPos first = groups[0][0], second = groups[1][0];
            return Fail(map_.LineOfRow(second.row), std::string("two ") + what + "s: a second block " + At(second) +
                                                        " (the first is at line " +
                                                        std::to_string(map_.LineOfRow(first.row)) + ")");
        }
        auto rect = FilledRect(groups[0]);
        if (!rect || rect->Columns() != LiftSize || rect->Rows() != LiftSize)
            return Fail(map_.LineOfRow(groups[0][0].row), std::string("the ") + what + " " + At(groups[0][0]) +
                                                              " must be a 4 x 4 block");
        out = CellPos{rect->column0, rect->row0};
        return engine::Ok();
    }

    Status FindLifts() {
        std::optional<CellPos> start;
        if (Status s = FindLift(CellKind::StartLift, "start lift", true, start); !s) return s;
        map_.startLift = *start;
        return FindLift(CellKind::EndLift, "end lift", false, map_.endLift);
    }

    Status FindRamps() {
        for (RampRise rise : {RampRise::North, RampRise::South, RampRise::West, RampRise::East}) {
            const auto groups =
                Groups([rise](const MapCell& c) { return c.kind == CellKind::Ramp && c.rise == rise; });
            for (const auto& group : groups) {
                auto rect = FilledRect(group);
                if (!rect)
                    return Fail(map_.LineOfRow(group[0].row),
                                "the ramp " + At(group[0]) + " is not a rectangle of one direction");
                map_.ramps.push_back({*rect, rise});
            }
        }
        std::sort(map_.ramps.begin(), map_.ramps.end(), [](const MapRamp& a, const MapRamp& b) {
            return a.cells.row0 != b.cells.row0 ? a.cells.row0 < b.cells.row0 : a.cells.column0 < b.cells.column0;
        });
        return engine::Ok();
    }

    // The cells just beyond a ramp's high (or low) side.
    std::vector<CellPos> RampSide(const MapRamp& ramp, bool high) const {
        const CellRect& r = ramp.cells;
        std::vector<CellPos> out;
        auto row = [&](int rr) {
            for (int c = r.column0; c <= r.column1; ++c) out.push_back({c, rr});
        };
        auto column = [&](int cc) {
            for (int rr = r.row0; rr <= r.row1; ++rr) out.push_back({cc, rr});
        };
        switch (ramp.rise) {
            case RampRise::North: row(high ? r.row0 - 1 : r.row1 + 1); break;  // +z is up the grid
            case RampRise::South: row(high ? r.row1 + 1 : r.row0 - 1); break;
            case RampRise::West: column(high ? r.column0 - 1 : r.column1 + 1); break;
            case RampRise::East: column(high ? r.column1 + 1 : r.column0 - 1); break;
        }
        std::erase_if(out, [&](CellPos p) { return !map_.Inside(p.column, p.row); });
        return out;
    }

    // Marks, cover and noise cells take the height of what they touch: plain floor, platform,
    // or the end of a ramp. A group touching both heights is refused rather than guessed.
    Status FindLevels() {
        std::vector<uint8_t> evidence(map_.cells.size(), 0);  // bit 1: floor, bit 2: platform
        auto note = [&](CellPos p, uint8_t bit) { evidence[static_cast<size_t>(p.row * map_.columns + p.column)] |= bit; };
        for (const MapRamp& ramp : map_.ramps) {
            for (CellPos p : RampSide(ramp, true)) note(p, 2);
            for (CellPos p : RampSide(ramp, false)) note(p, 1);
        }
        const auto groups = Groups([](const MapCell& c) { return NeedsLevel(c.kind); });
        for (const auto& group : groups) {
            uint8_t levels = 0;
            for (CellPos p : group) {
                levels |= evidence[static_cast<size_t>(p.row * map_.columns + p.column)];
                const CellPos next[] = {{p.column + 1, p.row}, {p.column - 1, p.row}, {p.column, p.row + 1}, {p.column, p.row - 1}};
                for (CellPos q : next) {
                    if (!map_.Inside(q.column, q.row)) continue;
                    const CellKind k = map_.At(q).kind;
                    if (k == CellKind::Floor || k == CellKind::StartLift || k == CellKind::EndLift) levels |= 1;
                    if (k == CellKind::Platform) levels |= 2;
                }
            }
            if (levels == 3) {
                const CellPos p = group[0];
                return Fail(map_.LineOfRow(p.row), Quoted(CharOf(p)) + " " +
                                                       At(p) + " touches both the floor and the platform, so its height is "
                                                               "unclear: put a plain '.' or '=' cell between");
            }
            for (CellPos p : group) CellRef(p.column, p.row).raised = levels == 2;
        }
        return engine::Ok();
    }

    char CharOf(CellPos p) const { return gridRows_[static_cast<size_t>(p.row)].text[static_cast<size_t>(p.column)]; }

    Status CheckRampEnds() {
        for (const MapRamp& ramp : map_.ramps) {
            const CellPos first{ramp.cells.column0, ramp.cells.row0};
            bool high = false, low = false;
            for (CellPos p : RampSide(ramp, true)) high = high || map_.At(p).raised;
            for (CellPos p : RampSide(ramp, false)) {
                const MapCell& c = map_.At(p);
                const bool ground = c.kind == CellKind::Floor || c.kind == CellKind::StartLift ||
                                    c.kind == CellKind::EndLift || (NeedsLevel(c.kind) && !c.raised);
                low = low || (ground && c.kind != CellKind::Crate && c.kind != CellKind::LowWall);
            }
            if (!high)
                return Fail(map_.LineOfRow(first.row),
                            "the ramp " + At(first) + " does not lead up to the platform: its high side needs '='");
            if (!low)
                return Fail(map_.LineOfRow(first.row),
                            "the ramp " + At(first) + " does not start from the floor: its low side needs '.'");
        }
        return engine::Ok();
    }

    Status FindNoiseZones() {
        for (const auto& group : Groups([](const MapCell& c) { return c.kind == CellKind::NoiseZone; })) {
            auto rect = FilledRect(group);
            if (!rect)
                return Fail(map_.LineOfRow(group[0].row), "the noise zone " + At(group[0]) + " is not a rectangle of '!'");
            map_.noiseZones.push_back(*rect);
        }
        return engine::Ok();
    }

    // --- the enemy list ---

    Status ReadEnemy(int line, std::string_view text) {
        const auto tokens = Tokens(text);
        if (tokens.size() < 4)
            return Fail(line, "an enemy line reads: <mark> <kind> <gun or -> <rewind|loop|facing> [points] [settings]");
        MapEnemy enemy;
        enemy.line = line;
        if (tokens[0].size() != 1 || !IsEnemyMark(tokens[0][0]))
            return Fail(line, "enemy mark '" + std::string(tokens[0]) + "' must be one digit 1-9 or capital letter");
        enemy.mark = tokens[0][0];
        for (const MapEnemy& other : map_.enemies)
            if (other.mark == enemy.mark)
                return Fail(line, "enemy " + Quoted(enemy.mark) + " is listed twice (also at line " +
                                      std::to_string(other.line) + ")");
        enemy.kind = FindEnemyKind(tokens[1]);
        if (!enemy.kind)
            return Fail(line, "unknown enemy kind '" + std::string(tokens[1]) + "' (kinds: " +
                                  ListOf(EnemyKinds, [](const EnemyKind& k) { return k.name; }) + ")");
        if (tokens[2] == "-") {
            enemy.gun = enemy.kind->gun;
        } else {
            auto gun = GunTypeFromName(tokens[2]);
            if (!gun || !IsEnemyGun(*gun))
                return Fail(line, "unknown gun '" + std::string(tokens[2]) + "' (guns: " +
                                      ListOf(AllGunTypes, [](GunType g) { return IsEnemyGun(g) ? GunTypeName(g) : ""; }) +
                                      ", or - for the kind's own)");
            enemy.gun = *gun;
        }
        auto patrol = std::find_if(PatrolWords.begin(), PatrolWords.end(), [&](auto& w) { return w.first == tokens[3]; });
        if (patrol == PatrolWords.end())
            return Fail(line, "unknown patrol kind '" + std::string(tokens[3]) + "' (rewind, loop, facing)");
        enemy.patrol = patrol->second;

        size_t i = 4;
        for (; i < tokens.size() && tokens[i].find('=') == std::string_view::npos; ++i) {
            if (tokens[i].size() != 1 || !IsPatrolLetter(tokens[i][0]))
                return Fail(line, "patrol point '" + std::string(tokens[i]) +
                                      "' must be one lowercase letter ('v' is a ramp)");
            enemy.points.push_back(tokens[i][0]);
        }
        std::vector<std::string_view> given;
        for (; i < tokens.size(); ++i) {
            const size_t eq = tokens[i].find('=');
            if (eq == std::string_view::npos)
                return Fail(line, "expected a setting name=value after the settings began, got '" +
                                      std::string(tokens[i]) + "'");
            const std::string_view name = tokens[i].substr(0, eq), value = tokens[i].substr(eq + 1);
            if (std::find(given.begin(), given.end(), name) != given.end())
                return Fail(line, "setting '" + std::string(name) + "' is given twice");
            given.push_back(name);
            if (Status s = ReadSetting(line, enemy, name, value); !s) return s;
        }
        if (enemy.patrol == EnemyPatrolType::FacingOnly && enemy.points.empty())
            return Fail(line, "a facing enemy needs at least one patrol point to face");
        map_.enemies.push_back(std::move(enemy));
        return engine::Ok();
    }

    Status ReadSetting(int line, MapEnemy& enemy, std::string_view name, std::string_view value) {
        auto number = [&](bool nonNegative) -> Expected<float> {
            auto v = ParseNumber(value);
            if (!v || (nonNegative && *v < 0.0f))
                return Fail(line, "setting '" + std::string(name) + "' needs a number" +
                                      (nonNegative ? " of 0 or more" : "") + ", got '" + std::string(value) + "'");
            return *v;
        };
        for (const FloatSetting& setting : FloatSettings)
            if (setting.name == name) {
                auto v = number(true);
                if (!v) return Error{v.error()};
                enemy.overrides.*setting.member = *v;
                return engine::Ok();
            }
        if (name == "use_pathfind") {
            if (value != "true" && value != "false")
                return Fail(line, "setting 'use_pathfind' needs true or false, got '" + std::string(value) + "'");
            enemy.overrides.use_pathfind = value == "true";
            return engine::Ok();
        }
        if (name == "yaw") {
            auto v = number(false);
            if (!v) return Error{v.error()};
            enemy.yaw = *v;
            return engine::Ok();
        }
        if (name == "offset") {
            const size_t comma = value.find(',');
            auto x = comma == std::string_view::npos ? std::nullopt : ParseNumber(value.substr(0, comma));
            auto z = comma == std::string_view::npos ? std::nullopt : ParseNumber(value.substr(comma + 1));
            if (!x || !z)
                return Fail(line, "setting 'offset' needs two numbers x,z, got '" + std::string(value) + "'");
            enemy.offset = {*x, *z};
            return engine::Ok();
        }
        return Fail(line, "unknown setting '" + std::string(name) + "' (settings: " +
                              ListOf(FloatSettings, [](const FloatSetting& s) { return s.name; }) +
                              ", use_pathfind, yaw, offset)");
    }

    Status TieEnemiesToMarks() {
        for (MapEnemy& enemy : map_.enemies) {
            auto it = enemyMarks_.find(enemy.mark);
            if (it == enemyMarks_.end())
                return Fail(enemy.line, "enemy " + Quoted(enemy.mark) + " is listed but not marked on the map");
            enemy.cell = it->second;
            for (char point : enemy.points)
                if (!map_.patrolPoints.count(point))
                    return Fail(enemy.line, "patrol point " + Quoted(point) + " is not on the map");
        }
        for (const auto& [mark, pos] : enemyMarks_) {
            const bool listed = std::any_of(map_.enemies.begin(), map_.enemies.end(),
                                            [mark = mark](const MapEnemy& e) { return e.mark == mark; });
            if (!listed)
                return Fail(map_.LineOfRow(pos.row),
                            "enemy mark " + Quoted(mark) + " " + At(pos) + " has no entry in the enemy list");
        }
        return engine::Ok();
    }

    std::string_view text_;
    LevelMap map_;
    std::vector<GridRow> gridRows_;
    std::vector<std::pair<int, std::string_view>> enemyLines_;
    std::map<char, CellPos> enemyMarks_;
};

}  // namespace

bool LevelMap::HasPlatform() const {
    return std::any_of(cells.begin(), cells.end(), [](const MapCell& c) { return c.raised; });
}

glm::vec3 LevelMap::CellCentre(CellPos p) const {
    return {CellMinX(p.column) + 0.5f, LevelOf(At(p)), CellMaxZ(p.row) - 0.5f};
}

glm::vec3 LevelMap::EndLiftCentre() const {
    return {CellMinX(endLift->column) + 2.0f, 0.0f, CellMaxZ(endLift->row) - 2.0f};
}

glm::vec3 LevelMap::EnemyPosition(const MapEnemy& enemy) const {
    return CellCentre(enemy.cell) + glm::vec3(enemy.offset.x, 0.0f, enemy.offset.y);
}

std::optional<CellPos> LevelMap::CellAt(float x, float z) const {
    const CellPos p{static_cast<int>(std::floor(x)) + startLift.column + 2,
                    startLift.row + 1 - static_cast<int>(std::floor(z))};
    if (!Inside(p.column, p.row)) return std::nullopt;
    return p;
}

std::string_view PatrolKindWord(EnemyPatrolType type) {
    for (const auto& [word, t] : PatrolWords)
        if (t == type) return word;
    return {};
}

engine::Expected<LevelMap> ParseLevelMap(std::string_view text, std::string_view fileName) {
    return Parser(text, fileName).Run();
}

}  // namespace game
