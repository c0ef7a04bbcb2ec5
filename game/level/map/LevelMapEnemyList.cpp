/*
 * Reads the enemy list of a level map and ties it to the marks on the grid. ReadEnemy takes one
 * line apart and passes each name=value part to ReadSetting, and an enemy joins map_.enemies only
 * once its whole line has been accepted. TieEnemiesToMarks then needs the full list, the enemy
 * marks and the patrol points, since it compares them in both directions. Each step returns at its
 * first fault, with the line it belongs to.
 */
#include "game/level/map/LevelMapParser.h"

#include <algorithm>

#include "game/level/map/LevelMapText.h"

namespace game {

using engine::Error;
using engine::Expected;
using engine::Status;
using map_text::ListOf;
using map_text::ParseNumber;
using map_text::Quoted;
using map_text::Tokens;

namespace {

// Read both ways: ReadEnemy looks up the type by word and PatrolKindWord the word by type, so a
// new patrol kind needs its row here.
constexpr std::array<std::pair<std::string_view, EnemyPatrolType>, 3> PatrolWords{{
    {"rewind", EnemyPatrolType::Rewind},
    {"loop", EnemyPatrolType::Loop},
    {"facing", EnemyPatrolType::FacingOnly},
}};

}  // namespace

// <mark> <kind> <gun or -> <rewind|loop|facing> [points] [settings]
Status LevelMapParser::ReadEnemy(int line, std::string_view text) {
    // For example, "1 Sniper - loop a b yaw=90" gives mark 1, the Sniper kind with its own gun, a
    // loop through a and b, and a yaw of 90.
    const auto tokens = Tokens(text);
    if (tokens.size() < 4)
        return Fail(line, "an enemy line reads: <mark> <kind> <gun or -> <rewind|loop|facing> [points] [settings]");
    MapEnemy enemy;
    // Kept with the enemy because later checks, such as TieEnemiesToMarks, report faults against
    // this line.
    enemy.line = line;
    if (tokens[0].size() != 1 || !IsEnemyMark(tokens[0][0]))
        return Fail(line, "enemy mark '" + std::string(tokens[0]) + "' must be one digit 1-9 or capital letter");
    enemy.mark = tokens[0][0];
    // Marks must be unique, as each is the key that links a line to one cell of the grid.
    for (const MapEnemy& other : map_.enemies)
        if (other.mark == enemy.mark)
            return Fail(line, "enemy " + Quoted(enemy.mark) + " is listed twice (also at line " +
                                  std::to_string(other.line) + ")");
    // Points into the constant EnemyKinds table, so it stays valid for as long as the map is used.
    enemy.kind = FindEnemyKind(tokens[1]);
    if (!enemy.kind)
        return Fail(line, "unknown enemy kind '" + std::string(tokens[1]) + "' (kinds: " +
                              ListOf(EnemyKinds, [](const EnemyKind& k) { return k.name; }) + ")");
    if (tokens[2] == "-") {
        enemy.gun = enemy.kind->gun;
    } else {
        auto gun = GunTypeFromName(tokens[2]);
        // A name that is a real gun type but not one an enemy can carry is refused just like an
        // unknown name.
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
    // Points run up to the first token with an '=' in it. Only their form is checked here; whether
    // the letter is on the grid is left to TieEnemiesToMarks.
    for (; i < tokens.size() && tokens[i].find('=') == std::string_view::npos; ++i) {
        if (tokens[i].size() != 1 || !IsPatrolLetter(tokens[i][0]))
            return Fail(line, "patrol point '" + std::string(tokens[i]) +
                                  "' must be one lowercase letter ('v' is a ramp)");
        enemy.points.push_back(tokens[i][0]);
    }
    std::vector<std::string_view> given;
    for (; i < tokens.size(); ++i) {
        // Once the settings have begun, a bare token is an error, so a patrol point written after
        // a setting is reported rather than dropped.
        const size_t eq = tokens[i].find('=');
        if (eq == std::string_view::npos)
            return Fail(line, "expected a setting name=value after the settings began, got '" +
                                  std::string(tokens[i]) + "'");
        // Split at the first '=', so any further one stays in the value and is judged there.
        const std::string_view name = tokens[i].substr(0, eq), value = tokens[i].substr(eq + 1);
        if (std::find(given.begin(), given.end(), name) != given.end())
            return Fail(line, "setting '" + std::string(name) + "' is given twice");
        given.push_back(name);
        if (Status s = ReadSetting(line, enemy, name, value); !s) return s;
    }
    // The other patrol kinds may have no points. A facing enemy needs one even if its line also
    // sets a yaw.
    if (enemy.patrol == EnemyPatrolType::FacingOnly && enemy.points.empty())
        return Fail(line, "a facing enemy needs at least one patrol point to face");
    map_.enemies.push_back(std::move(enemy));
    return engine::Ok();
}

// One name=value setting of an enemy line, onto the enemy.
Status LevelMapParser::ReadSetting(int line, MapEnemy& enemy, std::string_view name, std::string_view value) {
    // Shared by the numeric settings; the flag adds the lower bound of 0 and its wording in the
    // message.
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
            // Writes through the table's member pointer, so a new float setting needs only a field
            // and a row in FloatSettings. Settings not given stay unset, which keeps them distinct
            // from a given 0.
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
        // A yaw may be negative, such as -90 to face -x.
        auto v = number(false);
        if (!v) return Error{v.error()};
        enemy.yaw = *v;
        return engine::Ok();
    }
    if (name == "offset") {
        const size_t comma = value.find(',');
        // Without a comma both parts stay empty and fall into the one message below; "0.2,-0.3"
        // gives x 0.2 and z -0.3.
        auto x = comma == std::string_view::npos ? std::nullopt : ParseNumber(value.substr(0, comma));
        auto z = comma == std::string_view::npos ? std::nullopt : ParseNumber(value.substr(comma + 1));
        if (!x || !z)
            return Fail(line, "setting 'offset' needs two numbers x,z, got '" + std::string(value) + "'");
        // The vector's y holds the z offset. Its size is not limited here; CheckLevelMap judges
        // the spot it leads to.
        enemy.offset = {*x, *z};
        return engine::Ok();
    }
    return Fail(line, "unknown setting '" + std::string(name) + "' (settings: " +
                          ListOf(FloatSettings, [](const FloatSetting& s) { return s.name; }) +
                          ", use_pathfind, yaw, offset)");
}

// Every listed enemy marked on the grid and its patrol points there; every mark listed.
Status LevelMapParser::TieEnemiesToMarks() {
    for (MapEnemy& enemy : map_.enemies) {
        // From list to grid: this also fills in the enemy's cell, which its world position is
        // worked out from.
        auto it = enemyMarks_.find(enemy.mark);
        if (it == enemyMarks_.end())
            return Fail(enemy.line, "enemy " + Quoted(enemy.mark) + " is listed but not marked on the map");
        enemy.cell = it->second;
        for (char point : enemy.points)
            if (!map_.patrolPoints.count(point))
                return Fail(enemy.line, "patrol point " + Quoted(point) + " is not on the map");
    }
    // From grid to list: a mark without an entry would otherwise leave a cell where no enemy
    // appears. The fault names the grid row, as there is no list line to point at.
    for (const auto& [mark, pos] : enemyMarks_) {
        const bool listed = std::any_of(map_.enemies.begin(), map_.enemies.end(),
                                        [mark = mark](const MapEnemy& e) { return e.mark == mark; });
        if (!listed)
            return Fail(map_.LineOfRow(pos.row),
                        "enemy mark " + Quoted(mark) + " " + At(pos) + " has no entry in the enemy list");
    }
    return engine::Ok();
}

std::string_view PatrolKindWord(EnemyPatrolType type) {
    for (const auto& [word, t] : PatrolWords)
        if (t == type) return word;
    // A type without a row in the table gives an empty word.
    return {};
}

}  // namespace game
