/*
 * Checks the gun, skin and level tables from three sides: the enum names used as row keys, the
 * balance of the shipped JSON files, and the parsers' answers to hand-made text. The balance tests
 * share a fixture that reads and parses four files before the test body runs and keeps the tables
 * in members. The parser tests build a valid table in memory, usually change one thing, dump it to
 * text and compare the parsed values or the error message. A parse result holds either a table or
 * an error string, so it is tested before either is taken out.
 */
#include "game/core/DataTables.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/core/GunTypes.h"

namespace game {
namespace {

using nlohmann::json;
using testing::AllOf;
using testing::Eq;
using testing::HasSubstr;
using testing::StartsWith;

// ---------------------------------------------------------------------------------------
// Gun enumerations: the names are table rows, saved keys and pool keys.

TEST(GunTypesTest, NamesAreTheKeysTheGameUses) {
    // The position in this list is the expected numeric value, so reordering the enum fails here
    // even when the names stay right.
    const std::vector<std::string_view> gunNames{
        "PistolDefault",      "AssaultRifleDefault", "SMGDefault",     "SniperRifleDefault",
        "HuntingRifleDefault", "GrenadeDefault",     "MiniGunDefault", "EnemyGrenadeDefault"};
    // Stops the test on a mismatch, because the loop indexes AllGunTypes by positions of gunNames
    // and could otherwise run past its end.
    ASSERT_EQ(AllGunTypes.size(), gunNames.size());
    for (std::size_t value = 0; value < gunNames.size(); ++value) {
        const GunType type = AllGunTypes[value];
        EXPECT_EQ(static_cast<int>(type), static_cast<int>(value));
        EXPECT_EQ(GunTypeName(type), gunNames[value]);
        EXPECT_EQ(GunTypeFromName(gunNames[value]), type);
        // Values 0 (PistolDefault) to 5 (GrenadeDefault) are the character's guns; 6 and 7, the
        // mini gun and the enemy grenade, are not.
        EXPECT_EQ(IsCharacterGun(type), value <= 5) << gunNames[value];
    }
    // The lookup is case-sensitive, and a name without a gun gives nullopt instead of falling back
    // to a default gun.
    EXPECT_EQ(GunTypeFromName("pistoldefault"), std::nullopt);
    EXPECT_EQ(GunTypeFromName(""), std::nullopt);
    // 8 is one past the last gun, EnemyGrenadeDefault at 7; such a value has an empty name.
    EXPECT_EQ(GunTypeName(static_cast<GunType>(8)), "");

    const std::vector<std::string_view> flashNames{
        "AssaultRiflebulletFireFx", "SniperRiflebulletFireFx", "HuntingRiflebulletFireFx",
        "MiniGunBulletFireFx"};
    for (std::size_t value = 0; value < flashNames.size(); ++value) {
        EXPECT_EQ(GunFireFxTypeName(static_cast<GunFireFxType>(value)), flashNames[value]);
    }
    const std::vector<std::string_view> impactNames{
        "AssaultRifleBulletImpact", "SniperRiflebulletImpact", "HuntingRiflebulletImpact",
        "GrenadeImpact", "MiniGunBulletImpact"};
    for (std::size_t value = 0; value < impactNames.size(); ++value) {
        EXPECT_EQ(GunBulletImpactTypeName(static_cast<GunBulletImpactType>(value)),
                  impactNames[value]);
    }
    EXPECT_EQ(static_cast<int>(BulletMaster::Player), 0);
    EXPECT_EQ(static_cast<int>(BulletMaster::Enemy), 1);
}

// ---------------------------------------------------------------------------------------
// The shipped tables: they parse, and their balance keeps the shape the game is built on.

std::string ReadDataFile(const std::string& fileName) {
    const std::string path = std::string(STILLFIRE_CONTENT_DIR) + "/data/" + fileName;
    // Binary mode keeps the platform from translating line ends, so the parser gets the bytes as
    // they are on disk.
    std::ifstream file(path, std::ios::binary);
    // An ASSERT cannot be used in a function that returns a value, so a missing file is recorded
    // here and the function goes on to return empty text. The parser refuses that as invalid JSON,
    // which then stops SetUp.
    EXPECT_TRUE(file.is_open()) << "cannot open " << path;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Progress-bar kind of a boss room: it carries tip icon 1. Ordinary rooms use 2 (no icon),
// elite rooms icon 0.
constexpr int BossRoomKind = 1;

// Sets the limits used below: a body bonus must stay under 1000 / 2 = 500 and one enemy shot under
// 1000 / 5 = 200.
constexpr int CharacterBaseHp = 1000;

// Damage of one enemy projectile, the game's rule for enemy fire.
int EnemyBulletDamage(const Shoot& gun, int levelsWon) { return gun.Atk / 10 + 2 * levelsWon; }

// A gun's Atk counts for one projectile, so damage per shot has to be multiplied by this; without
// it the hunting rifle would look far weaker than it is.
int PelletsPerShot(GunType type) {
    return type == GunType::HuntingRifleDefault ? HuntingRiflePellets : 1;
}

// ShootSpeed is the time between shots, so a smaller value means a faster gun: Atk 10 at 0.5 with
// one pellet gives 10 * 1 / 0.5 = 20. Pauses for Cooling are left out, so this compares sustained
// fire only. ShootSpeed must not be 0.
double DamagePerSecond(GunType type, const Shoot& gun) {
    return gun.Atk * PelletsPerShot(type) / gun.ShootSpeed;
}

class ContentTablesTest : public testing::Test {
protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests can count on four
    // filled tables. The fixture is built anew for each test, so nothing carries over between
    // them.
    void SetUp() override {
        auto guns = ParseGunTable(ReadDataFile("GunData.json"));
        ASSERT_TRUE(guns) << guns.error();
        auto heads = ParseHeadTable(ReadDataFile("HeadData.json"));
        ASSERT_TRUE(heads) << heads.error();
        auto bodies = ParseBodyTable(ReadDataFile("BodyData.json"));
        ASSERT_TRUE(bodies) << bodies.error();
        auto levels = ParseLevelTable(ReadDataFile("LevelData.json"));
        ASSERT_TRUE(levels) << levels.error();
        // Moves the table out of its result instead of copying it; this must come after the checks
        // above, since a failed result has no value to take.
        guns_ = std::move(guns).value();
        heads_ = std::move(heads).value();
        bodies_ = std::move(bodies).value();
        levels_ = std::move(levels).value();
    }

    const Shoot& Gun(GunType type) const {
        const auto row = guns_.find(GunTypeName(type));  // looked up by string_view
        // EXPECT does not leave the function, so the dereference below relies on the parser having
        // already refused a table that lacks one of the guns in AllGunTypes.
        EXPECT_NE(row, guns_.end()) << GunTypeName(type);
        return row->second;
    }

    // Keeps the order of AllGunTypes and leaves out the guns that only enemies carry.
    std::vector<GunType> CharacterGuns() const {
        std::vector<GunType> types;
        for (GunType type : AllGunTypes) {
            if (IsCharacterGun(type)) types.push_back(type);
        }
        return types;
    }

    GunTable guns_;
    SkinTable heads_;
    SkinTable bodies_;
    LevelTable levels_;
};

TEST_F(ContentTablesTest, LevelsGetTougherAndEndInTheirOnlyBossRoom) {
    // Levels 1-5 are tuned by play (docs/BALANCE.md): their enemies hold out longer than the
    // hit points alone would say, before the soldier's upgraded guns outgrow them; from level 6
    // the hit points rise level by level, and every level's are above the guide's.
    const int guideBaseHp = levels_.at(LevelRowKey(0)).BaseHp;
    int previousBaseHp = 0;
    for (int levelNum = 0; levelNum < LevelRowCount; ++levelNum) {
        SCOPED_TRACE(LevelRowKey(levelNum));
        const LevelData& level = levels_.at(LevelRowKey(levelNum));
        if (levelNum > 0) EXPECT_GT(level.BaseHp, guideBaseHp);
        // The first pair compared is level 7 against level 6. Levels 1 to 6 may come in any order
        // among themselves as long as each is above the guide level.
        if (levelNum > 6) EXPECT_GT(level.BaseHp, previousBaseHp);
        previousBaseHp = level.BaseHp;

        const std::size_t maxMiniLevels = levelNum == 0 ? 3 : 5;  // the guide level is short
        EXPECT_GE(level.MiniLevel.size(), 2u);
        EXPECT_LE(level.MiniLevel.size(), maxMiniLevels);
        // The size check above only records a failure; this one stops the test, because calling
        // back() on an empty vector is undefined.
        ASSERT_FALSE(level.MiniLevel.empty());
        EXPECT_EQ(level.MiniLevel.back(), BossRoomKind);
        // Leaves out the last room, which has to be the boss room. Writing room + 1 < size also
        // avoids subtracting from an unsigned size. For {2, 0, 1} rooms 0 and 1 are checked.
        for (std::size_t room = 0; room + 1 < level.MiniLevel.size(); ++room) {
            EXPECT_GE(level.MiniLevel[room], 0) << "room " << room;
            EXPECT_NE(level.MiniLevel[room], BossRoomKind) << "room " << room;
        }
    }
}

TEST_F(ContentTablesTest, SkinBonusesStartAtZeroAndRise) {
    const auto checkRising = [](const SkinTable& table, std::string (*rowKey)(int), int count) {
        // Starting at -1 lets the first bonus, 0, pass the same strict comparison as the later
        // ones. Two equal neighbours fail it.
        int previous = -1;
        for (int index = 0; index < count; ++index) {
            const int bonus = table.at(rowKey(index)).AddHp;
            if (index == 0) {
                EXPECT_EQ(bonus, 0) << rowKey(index);
            }
            EXPECT_GT(bonus, previous) << rowKey(index);
            previous = bonus;
        }
    };
    checkRising(heads_, HeadRowKey, HeadSkinCount);
    // Because the bonuses must strictly rise, the last body has the largest one, so the single
    // comparison after this covers the other bodies too.
    checkRising(bodies_, BodyRowKey, BodySkinCount);
    // A body's bonus also lands on enemies wearing that model: even the best body must not
    // outweigh the character's own base.
    EXPECT_LT(bodies_.at(BodyRowKey(BodySkinCount - 1)).AddHp, CharacterBaseHp / 2);
}

TEST_F(ContentTablesTest, CharacterGunsKeepTheirRoles) {
    const Shoot& pistol = Gun(GunType::PistolDefault);
    const Shoot& rifle = Gun(GunType::AssaultRifleDefault);
    const Shoot& smg = Gun(GunType::SMGDefault);
    const Shoot& sniper = Gun(GunType::SniperRifleDefault);
    const Shoot& hunting = Gun(GunType::HuntingRifleDefault);
    const Shoot& grenade = Gun(GunType::GrenadeDefault);

    // The comparisons with a reference gun are mostly strict and would fail for that gun against
    // itself, so the ifs below skip it. Together they make the sniper rifle the strongest per
    // projectile and the longest in range, the SMG the fastest and highest in damage per second,
    // and the pistol the quickest to cool and lowest in damage per second.
    for (GunType type : CharacterGuns()) {
        SCOPED_TRACE(GunTypeName(type));
        const Shoot& gun = Gun(type);
        EXPECT_GT(gun.Atk, 0);
        EXPECT_GT(gun.ShootSpeed, 0.0);
        EXPECT_GT(gun.BulletNum, 0);
        EXPECT_GT(gun.Cooling, 0.0);
        EXPECT_GE(gun.Scope, 8);
        EXPECT_LE(gun.Scope, 20);
        if (type != GunType::SniperRifleDefault) {
            EXPECT_LT(gun.Atk, sniper.Atk);
            EXPECT_LT(gun.Scope, sniper.Scope);
        }
        if (type != GunType::SMGDefault) {
            EXPECT_GT(gun.ShootSpeed, smg.ShootSpeed);
        }
        if (type != GunType::PistolDefault) {
            EXPECT_GT(gun.Cooling, pistol.Cooling);
            EXPECT_GT(DamagePerSecond(type, gun), DamagePerSecond(GunType::PistolDefault, pistol));
        }
        if (type != GunType::SMGDefault) {
            EXPECT_LT(DamagePerSecond(type, gun), DamagePerSecond(GunType::SMGDefault, smg));
        }
        // Allows equality, so the hunting rifle passes against itself and another gun may share
        // its range.
        EXPECT_GE(gun.Scope, hunting.Scope);  // the hunting rifle is a close-range gun
    }
    // The weapons screen shows (1 - ShootSpeed) * 100 as the fire rate of these three.
    EXPECT_LT(pistol.ShootSpeed, 1.0);
    // At 1.0 or more the displayed figure would be zero or negative; 0.5 shows as 50.
    EXPECT_LT(rifle.ShootSpeed, 1.0);
    EXPECT_LT(smg.ShootSpeed, 1.0);
    // Each pellet is weaker than a rifle bullet; the spread makes up for it up close.
    EXPECT_LT(hunting.Atk, rifle.Atk);
    // The grenade blast reaches through walls, so the launcher must be short-ranged.
    EXPECT_LT(grenade.Scope, rifle.Scope);
}

TEST_F(ContentTablesTest, EnemyGunsHurtWithoutOneShotKills) {
    const Shoot& miniGun = Gun(GunType::MiniGunDefault);
    for (GunType type : AllGunTypes) {
        SCOPED_TRACE(GunTypeName(type));
        const Shoot& gun = Gun(type);
        // Skips the mini gun against itself. It must beat the rest, the SMG included, in both fire
        // rate and BulletNum.
        if (type != GunType::MiniGunDefault) {
            EXPECT_GT(gun.ShootSpeed, miniGun.ShootSpeed);
            EXPECT_LT(gun.BulletNum, miniGun.BulletNum);
        }
        // Enemies may carry any gun. One shot, after a full cycle of 16 won levels, takes
        // less than a fifth of the character's base hit points and at least one point.
        const int shotDamage = EnemyBulletDamage(gun, 16) * PelletsPerShot(type);
        // The bonus of 2 * 16 = 32 is added per projectile, so a gun with several pellets gains it
        // several times over. With Atk 100 and one pellet a shot takes 100 / 10 + 32 = 42, well
        // under the limit of 200.
        EXPECT_LT(shotDamage, CharacterBaseHp / 5);
        // With no levels won the damage is Atk / 10 in integer division, so Atk 9 would give 0 and
        // fail; a gun needs at least 10.
        EXPECT_GT(EnemyBulletDamage(gun, 0), 0);
    }
}

// ---------------------------------------------------------------------------------------
// The parser on hand-made tables.

enum class Table { Gun, Head, Body, Level };

// Carries the seven members a gun row is tested with, so a case can spoil one and leave the others
// valid.
json GunRecord() {
    return {{"Atk", 10},  {"Accuracy", 50},  {"ShootSpeed", 0.5}, {"Scope", 10},
            {"Crit", 0},  {"BulletNum", 10}, {"Cooling", 1.0}};
}

// Fills in the full set of required rows, since the parsers refuse a table with one missing. Skin
// and level values depend on the row index, which lets a test tell rows apart: Body7 holds 7 and
// Level3 has BaseHp 103.
json ValidTable(Table table) {
    json rows = json::object();
    switch (table) {
        case Table::Gun:
            for (GunType type : AllGunTypes) rows[std::string(GunTypeName(type))] = GunRecord();
            break;
        case Table::Head:
            for (int i = 0; i < HeadSkinCount; ++i) rows[HeadRowKey(i)] = {{"AddHp", i}};
            break;
        case Table::Body:
            for (int i = 0; i < BodySkinCount; ++i) rows[BodyRowKey(i)] = {{"AddHp", i}};
            break;
        case Table::Level:
            for (int i = 0; i < LevelRowCount; ++i) {
                // The JSON library turns a braced list of name and value pairs into an object,
                // while {2, 1}, which has no leading string, becomes an array.
                rows[LevelRowKey(i)] = {{"MiniLevel", {2, 1}}, {"BaseHp", 100 + i}};
            }
            break;
    }
    return rows;
}

// The edit works on the table in place, so it may erase a row, replace it or change a member. What
// reaches the parser is the dumped text, not the JSON value.
std::string Edited(Table table, const std::function<void(json&)>& edit) {
    json rows = ValidTable(table);
    edit(rows);
    return rows.dump();
}

// The error message of parsing `text` as `table`, or "" if it parsed.
std::string ErrorOf(Table table, std::string_view text) {
    // An empty string stands for success, so a bad-table case whose text unexpectedly parses still
    // fails its matcher.
    switch (table) {
        case Table::Gun: {
            auto result = ParseGunTable(text);
            return result ? "" : result.error();
        }
        case Table::Head: {
            auto result = ParseHeadTable(text);
            return result ? "" : result.error();
        }
        case Table::Body: {
            auto result = ParseBodyTable(text);
            return result ? "" : result.error();
        }
        case Table::Level: {
            auto result = ParseLevelTable(text);
            return result ? "" : result.error();
        }
    }
    // Reached only for a value outside the enum, since the cases above all return.
    return "unknown table";
}

// The error cases depend on this: if an unedited table did not parse, an edited one could fail for
// a reason other than its edit.
TEST(DataTablesParseTest, ValidTablesOfEveryKindParse) {
    for (Table table : {Table::Gun, Table::Head, Table::Body, Table::Level}) {
        EXPECT_EQ(ErrorOf(table, ValidTable(table).dump()), "");
    }
}

TEST(DataTablesParseTest, ReadsGunMembersByNameAndKeepsExtraRows) {
    json rows = ValidTable(Table::Gun);
    // Member order does not matter, whole seconds may be written as integers and unknown
    // members are skipped.
    rows["SMGDefault"] = json::parse(R"({"Cooling": 2, "BulletNum": 40, "Note": "tuned",
        "Crit": 7, "Scope": 11, "ShootSpeed": 0.125, "Accuracy": -3, "Atk": 27})");
    rows["TestGun"] = GunRecord();
    const auto guns = ParseGunTable(rows.dump());
    ASSERT_TRUE(guns) << guns.error();

    const Shoot& smg = guns->at("SMGDefault");
    EXPECT_EQ(smg.Atk, 27);
    EXPECT_EQ(smg.Accuracy, -3);
    // 0.125 is exact in binary, so comparing doubles with plain equality is sound here.
    EXPECT_EQ(smg.ShootSpeed, 0.125);
    EXPECT_EQ(smg.Scope, 11);
    EXPECT_EQ(smg.Crit, 7);
    EXPECT_EQ(smg.BulletNum, 40);
    EXPECT_EQ(smg.Cooling, 2.0);
    // The 8 known guns plus TestGun make 9; SMGDefault was replaced, not added.
    EXPECT_EQ(guns->size(), AllGunTypes.size() + 1);
    EXPECT_EQ(guns->count("TestGun"), 1u);
}

TEST(DataTablesParseTest, ReadsSkinAndLevelRecords) {
    json levelRows = ValidTable(Table::Level);
    levelRows["Level16"] = {{"BaseHp", 940}, {"MiniLevel", {2, 0, 5, 0, 1}}};
    const auto levels = ParseLevelTable(levelRows.dump());
    ASSERT_TRUE(levels) << levels.error();
    // The parentheses keep the commas inside the braces from being read as separate macro
    // arguments. The comparison also shows that room order and repeated kinds survive.
    EXPECT_EQ(levels->at("Level16").MiniLevel, (std::vector<int>{2, 0, 5, 0, 1}));
    EXPECT_EQ(levels->at("Level16").BaseHp, 940);

    json bodyRows = ValidTable(Table::Body);
    bodyRows["Body19"]["AddHp"] = 440;
    const auto bodies = ParseBodyTable(bodyRows.dump());
    ASSERT_TRUE(bodies) << bodies.error();
    EXPECT_EQ(bodies->at("Body19").AddHp, 440);
    // Still the index given by ValidTable, so the change to Body19 touched no other value checked
    // here.
    EXPECT_EQ(bodies->at("Body7").AddHp, 7);
}

// One failing input. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores. The matcher is Eq where the whole message is fixed and
// StartsWith where its tail comes from the JSON library.
struct BadTable {
    std::string name;
    Table table;
    std::string text;
    testing::Matcher<const std::string&> message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BadTable's namespace;
// without it a failure would print the struct's raw bytes.
void PrintTo(const BadTable& bad, std::ostream* out) { *out << bad.name; }

class BadTableTest : public testing::TestWithParam<BadTable> {};

TEST_P(BadTableTest, FailsWithOneMessageNamingTableRowAndMember) {
    const BadTable& bad = GetParam();
    EXPECT_THAT(ErrorOf(bad.table, bad.text), bad.message);
}

// A JSON object in memory holds one value per key, so a repeated member has to be spliced into the
// text. The row then begins {"Atk":99,"Accuracy":50,"Atk":10.
std::string WithDuplicateMember() {
    std::string text = ValidTable(Table::Gun).dump();
    // Matches because dump() without an indent writes no spaces. If it were not found, replace()
    // would throw for a position past the end.
    const std::string row = R"("PistolDefault":{)";
    text.replace(text.find(row), row.size(), row + R"("Atk":99,)");
    return text;
}

// Cases that erase Level16, EnemyGrenadeDefault or Body19 test the last required row, where a
// count one too small would go unnoticed. 3.0 is dumped with its decimal point and so stays a
// float, and 3000000000 exceeds the largest int, 2147483647. RowTwice writes an extra Head4 first
// and drops the opening brace of the valid table with substr(1), so the two texts join into one
// object. The closing lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    DataTablesParseTest, BadTableTest,
    testing::Values(
        BadTable{"NotJson", Table::Head, R"({"Head0": {"AddHp": 0},)",
                 AllOf(StartsWith("HeadData: not valid JSON: "), HasSubstr("line 1"))},
        BadTable{"EmptyText", Table::Gun, "", StartsWith("GunData: not valid JSON: ")},
        BadTable{"NotAnObject", Table::Gun, "[1, 2]",
                 Eq("GunData: the table must be a JSON object, found array")},
        BadTable{"MissingLevelRow", Table::Level,
                 Edited(Table::Level, [](json& t) { t.erase("Level7"); }),
                 Eq(R"(LevelData: missing row "Level7")")},
        BadTable{"MissingLastLevelRow", Table::Level,
                 Edited(Table::Level, [](json& t) { t.erase("Level16"); }),
                 Eq(R"(LevelData: missing row "Level16")")},
        BadTable{"MissingLastGunRow", Table::Gun,
                 Edited(Table::Gun, [](json& t) { t.erase("EnemyGrenadeDefault"); }),
                 Eq(R"(GunData: missing row "EnemyGrenadeDefault")")},
        BadTable{"MissingLastBodyRow", Table::Body,
                 Edited(Table::Body, [](json& t) { t.erase("Body19"); }),
                 Eq(R"(BodyData: missing row "Body19")")},
        BadTable{"RowNotAnObject", Table::Body,
                 Edited(Table::Body, [](json& t) { t["Body3"] = 5; }),
                 Eq(R"(BodyData: row "Body3" must be an object, found integer)")},
        BadTable{"MissingMember", Table::Gun,
                 Edited(Table::Gun, [](json& t) { t["SniperRifleDefault"].erase("Cooling"); }),
                 Eq(R"(GunData: row "SniperRifleDefault": missing member "Cooling")")},
        BadTable{"IntegerGivenFraction", Table::Gun,
                 Edited(Table::Gun, [](json& t) { t["PistolDefault"]["BulletNum"] = 3.5; }),
                 Eq(R"(GunData: row "PistolDefault": member "BulletNum" must be an integer, found floating-point number)")},
        BadTable{"IntegerGivenWholeFloat", Table::Head,
                 Edited(Table::Head, [](json& t) { t["Head4"]["AddHp"] = 3.0; }),
                 Eq(R"(HeadData: row "Head4": member "AddHp" must be an integer, found floating-point number)")},
        BadTable{"IntegerGivenString", Table::Gun,
                 Edited(Table::Gun, [](json& t) { t["SMGDefault"]["Scope"] = "3"; }),
                 Eq(R"(GunData: row "SMGDefault": member "Scope" must be an integer, found string)")},
        BadTable{"IntegerBeyondInt", Table::Level,
                 Edited(Table::Level, [](json& t) { t["Level3"]["BaseHp"] = 3000000000u; }),
                 Eq(R"(LevelData: row "Level3": member "BaseHp" must fit in a 32-bit integer, found 3000000000)")},
        BadTable{"DoubleGivenString", Table::Gun,
                 Edited(Table::Gun, [](json& t) { t["AssaultRifleDefault"]["ShootSpeed"] = "fast"; }),
                 Eq(R"(GunData: row "AssaultRifleDefault": member "ShootSpeed" must be a number, found string)")},
        BadTable{"MiniLevelEmpty", Table::Level,
                 Edited(Table::Level, [](json& t) { t["Level2"]["MiniLevel"] = json::array(); }),
                 Eq(R"(LevelData: row "Level2": member "MiniLevel" must not be empty)")},
        BadTable{"MiniLevelWithString", Table::Level,
                 Edited(Table::Level, [](json& t) { t["Level2"]["MiniLevel"] = {2, "1", 1}; }),
                 Eq(R"(LevelData: row "Level2": member "MiniLevel[1]" must be an integer, found string)")},
        BadTable{"MiniLevelNotArray", Table::Level,
                 Edited(Table::Level, [](json& t) { t["Level2"]["MiniLevel"] = 3; }),
                 Eq(R"(LevelData: row "Level2": member "MiniLevel" must be an array of integers, found integer)")},
        BadTable{"ExtraRowIsCheckedToo", Table::Level,
                 Edited(Table::Level, [](json& t) { t["Level17"] = {{"BaseHp", 5}}; }),
                 Eq(R"(LevelData: row "Level17": missing member "MiniLevel")")},
        BadTable{"RowTwice", Table::Head,
                 R"({"Head4": {"AddHp": 1},)" + ValidTable(Table::Head).dump().substr(1),
                 Eq(R"(HeadData: row "Head4" appears twice)")},
        BadTable{"MemberTwice", Table::Gun, WithDuplicateMember(),
                 Eq(R"(GunData: row "PistolDefault": member "Atk" appears twice)")}),
    [](const testing::TestParamInfo<BadTable>& info) { return info.param.name; });

}  // namespace
}  // namespace game
