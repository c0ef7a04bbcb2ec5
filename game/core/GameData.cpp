/*
 * Turns typed calls into reads and writes of the current world's key-value store, so a World with
 * its save must be in place before a getter or setter runs. Slot and skin keys come from arrays
 * built at load; gun keys are joined on demand, after the name has passed a check against the
 * known guns. A negative level count or an unknown gun in a slot is replaced on reading, while the
 * stored value stays as it was. The attack figure combines a base value with a gun's saved upgrade
 * and break-through counts.
 */
#include "game/core/GameData.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GunTypes.h"

namespace game {

namespace {

// The index is appended in decimal without padding, so "UnlockHeadIndex" with N = 20 gives
// "UnlockHeadIndex0" to "UnlockHeadIndex19". Progress is saved under these exact strings, so
// another form would no longer find existing values.
template <size_t N>
std::array<std::string, N> IndexedKeys(std::string_view prefix) {
    std::array<std::string, N> keys;
    for (size_t i = 0; i < N; ++i) keys[i] = std::string(prefix) + std::to_string(i);
    return keys;
}

// Made once, so that reading an indexed key builds no string.
const auto kUseGunIndexKeys = IndexedKeys<GameData::kGunSlotCount>("UseGunIndex");
const auto kUnlockHeadKeys = IndexedKeys<GameData::kSkinCount>("UnlockHeadIndex");
const auto kUnlockBodyKeys = IndexedKeys<GameData::kSkinCount>("UnlockBodyIndex");

// The sum is made in 64 bits because an int addition that overflows is undefined. A balance of
// 2147483000 plus 1000 is 2147484000, which is cut to 2147483647; a negative amount stops at the
// smallest int in the same way.
int SaturatingSum(int balance, int amount) {
    const int64_t sum = int64_t{balance} + amount;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The guns a player can carry in a slot (the mini gun and the enemies' grenades are theirs only).
bool IsSlotGun(std::string_view name) {
    const std::optional<GunType> type = GunTypeFromName(name);
    // Relies on the order of GunType: every value up to GrenadeDefault counts as a slot gun, so a
    // new kind has to be placed on the right side of it. An unknown name has no type and gives
    // false.
    return type && static_cast<int>(*type) <= static_cast<int>(GunType::GrenadeDefault);
}

// Used only inside asserts, which vanish when NDEBUG is defined; the attribute keeps such a build
// free of an unused-function warning.
[[maybe_unused]] constexpr bool IsSkinIndex(int index) {
    return index >= 0 && index < GameData::kSkinCount;
}

}  // namespace

std::unique_ptr<GameData> GameData::instance;

GameData& GameData::GetInstance() {
    if (!instance) instance = std::make_unique<GameData>();
    return *instance;
}

// References obtained from GetInstance dangle after this. The report-once flags live in the
// instance, so a fresh one reports damaged values again.
void GameData::ResetInstance() { instance.reset(); }

// Looked up on each call and not kept, so the instance follows whichever world is current.
engine::KeyValueStore& GameData::Store() { return engine::World::Current().store(); }

// The returned view points into keyBuffer_ and holds only until the next call, so it must be used
// at once. "PistolDefault" and "LevelNum" give "PistolDefaultLevelNum".
std::string_view GameData::GunKey(std::string_view GunName, std::string_view suffix) const {
    keyBuffer_.assign(GunName);
    keyBuffer_.append(suffix);
    return keyBuffer_;
}

int GameData::NewGame() const { return Store().GetInt("NewGame"); }
void GameData::SetNewGame(int value) { Store().SetInt("NewGame", value); }
int GameData::LevelNum() const {
    const int count = Store().GetInt("LevelNum");
    if (count >= 0) return count;
    if (!reportedNegativeLevelNum_) {
        reportedNegativeLevelNum_ = true;
        std::fprintf(stderr,
                     "stillfire: save: the level count \"LevelNum\" is %d; no level has a negative "
                     "number, so it is read as 0 (the guide level)\n",
                     count);
    }
    return 0;
}
void GameData::SetLevelNum(int value) { Store().SetInt("LevelNum", value); }
int GameData::SceneLevelNum() const { return Store().GetInt("SceneLevelNum"); }
void GameData::SetSceneLevelNum(int value) { Store().SetInt("SceneLevelNum", value); }
int GameData::MiniLevelNum() const { return Store().GetInt("MiniLevelNum"); }
void GameData::SetMiniLevelNum(int value) { Store().SetInt("MiniLevelNum", value); }
int GameData::Money() const { return Store().GetInt("Money"); }
void GameData::SetMoney(int value) { Store().SetInt("Money", value); }
int GameData::Diamond() const { return Store().GetInt("Diamond"); }
void GameData::SetDiamond(int value) { Store().SetInt("Diamond", value); }
void GameData::AddMoney(int amount) { SetMoney(SaturatingSum(Money(), amount)); }
void GameData::AddDiamond(int amount) { SetDiamond(SaturatingSum(Diamond(), amount)); }
int GameData::WeaponNum() const { return Store().GetInt("WeaponNum"); }
void GameData::SetWeaponNum(int value) { Store().SetInt("WeaponNum", value); }
int GameData::HeadIndex() const { return Store().GetInt("HeadIndex"); }
void GameData::SetHeadIndex(int value) { Store().SetInt("HeadIndex", value); }
int GameData::BodyIndex() const { return Store().GetInt("BodyIndex"); }
void GameData::SetBodyIndex(int value) { Store().SetInt("BodyIndex", value); }

const std::string& GameData::HasNewGunLock() const { return Store().GetString("HasNewGunLock"); }
void GameData::SetHasNewGunLock(std::string_view value) {
    Store().SetString("HasNewGunLock", value);
}
const std::string& GameData::UseGunName() const { return Store().GetString("UseGunName"); }
void GameData::SetUseGunName(std::string_view value) { Store().SetString("UseGunName", value); }

// Copies each slot through the checked reader below, so the result does not change when a slot is
// set later.
std::array<std::string, GameData::kGunSlotCount> GameData::GetUseGunIndex() const {
    std::array<std::string, kGunSlotCount> slots;
    for (int i = 0; i < kGunSlotCount; ++i) slots[i] = GetUseGunIndex(i);
    return slots;
}

const std::string& GameData::GetUseGunIndex(int UseIndex) const {
    assert(UseIndex >= 0 && UseIndex < kGunSlotCount && "gun slot index out of range");
    const std::string& stored = Store().GetString(kUseGunIndexKeys[UseIndex]);
    // The usual case ends here with a reference into the store; an empty slot is valid and is not
    // reported.
    if (stored.empty() || IsSlotGun(stored)) return stored;
    // A damaged or edited save: the slot reads as empty, and the first slot as the starting
    // gun unless another slot has it, so the player always has a gun and never one twice.
    static const std::string kEmpty, kStartingGun(GunTypeName(GunType::PistolDefault));
    bool startingGunElsewhere = false;
    // The test on UseIndex sits in the loop condition, so the other slots are searched only for
    // slot 0. If slot 0 holds an unknown name and slot 2 the pistol, slot 0 reads as empty; with
    // no pistol in slots 1 to 3 it reads as the pistol.
    for (int other = 1; UseIndex == 0 && other < kGunSlotCount; ++other)
        startingGunElsewhere = startingGunElsewhere || Store().GetString(kUseGunIndexKeys[other]) == kStartingGun;
    // Both replacements are function statics, so the returned reference stays valid after the
    // call.
    const std::string& read = UseIndex == 0 && !startingGunElsewhere ? kStartingGun : kEmpty;
    // The flag belongs to the slot, not the name: a second unknown name in the same slot is
    // replaced without another line.
    if (!reportedUnknownSlotGun_[static_cast<size_t>(UseIndex)]) {
        reportedUnknownSlotGun_[static_cast<size_t>(UseIndex)] = true;
        std::fprintf(stderr, "stillfire: save: gun slot %d holds \"%s\", which is no gun of the game; it is read as %s\n",
                     UseIndex, stored.c_str(), read.empty() ? "empty" : "the pistol");
    }
    return read;
}

// Takes the name unchecked, the empty one included, which clears the slot. Names are judged when
// the slot is read.
void GameData::SetUseGunIndex(std::string_view GunName, int UseIndex) {
    if (UseIndex >= 0 && UseIndex < kGunSlotCount) {
        Store().SetString(kUseGunIndexKeys[UseIndex], GunName);
    } else {
        // Not a slot the game has, but the key is still "UseGunIndex" + the number.
        Store().SetString(GunKey("UseGunIndex", std::to_string(UseIndex)), GunName);
    }
}

// The index must be 0 to 19, as both arrays are indexed with it directly. The member array is
// refreshed from the store on each read and is not a source of its own, so a flag written straight
// into the store is seen.
int GameData::GetUnlockHeadIndex(int HeadIndex) {
    assert(IsSkinIndex(HeadIndex) && "head index out of range");
    _unlockHeadIndex[HeadIndex] = Store().GetInt(kUnlockHeadKeys[HeadIndex]);
    return _unlockHeadIndex[HeadIndex];
}

void GameData::SetUnlockHeadIndex(int HeadIndex, int value) {
    assert(IsSkinIndex(HeadIndex) && "head index out of range");
    _unlockHeadIndex[HeadIndex] = value;
    Store().SetInt(kUnlockHeadKeys[HeadIndex], value);
}

int GameData::GetUnlockBodyIndex(int BodyIndex) {
    assert(IsSkinIndex(BodyIndex) && "body index out of range");
    _unlockBodyIndex[BodyIndex] = Store().GetInt(kUnlockBodyKeys[BodyIndex]);
    return _unlockBodyIndex[BodyIndex];
}

void GameData::SetUnlockBodyIndex(int BodyIndex, int value) {
    assert(IsSkinIndex(BodyIndex) && "body index out of range");
    _unlockBodyIndex[BodyIndex] = value;
    Store().SetInt(kUnlockBodyKeys[BodyIndex], value);
}

// A name is reported once whatever was refused: after a line about its unlock flag, a refused
// upgrade level of the same name stays silent. The search is linear, over refused names only; a
// known gun returns before it.
bool GameData::IsGunName(std::string_view GunName, const char* refused) const {
    if (GunTypeFromName(GunName)) return true;
    if (std::find(reportedGunNames_.begin(), reportedGunNames_.end(), GunName) ==
        reportedGunNames_.end()) {
        reportedGunNames_.emplace_back(GunName);
        // A string_view need not end in a null character, so the length is passed along with the
        // pointer.
        std::fprintf(stderr,
                     "stillfire: save: \"%.*s\" is not the name of a gun, so its %s is neither "
                     "saved nor read (further uses of the name are not reported)\n",
                     static_cast<int>(GunName.size()), GunName.data(), refused);
    }
    return false;
}

// The key is the bare gun name, so the check has to come before the store is touched: a name such
// as "Money" would otherwise reach the player's balance.
int GameData::GetUnlockGunIndex(std::string_view GunName) const {
    if (!IsGunName(GunName, "unlock flag")) return 0;
    return Store().GetInt(GunName);
}
void GameData::SetUnlockGunIndex(std::string_view GunName, int value) {
    if (!IsGunName(GunName, "unlock flag")) return;
    Store().SetInt(GunName, value);
}

int GameData::GetGunLevelNum(std::string_view GunName) const {
    if (!IsGunName(GunName, "upgrade level")) return 0;
    return Store().GetInt(GunKey(GunName, "LevelNum"));
}
void GameData::SetGunLevelNum(std::string_view GunName, int value) {
    if (!IsGunName(GunName, "upgrade level")) return;
    Store().SetInt(GunKey(GunName, "LevelNum"), value);
}
int GameData::GetGunLevelBreakNum(std::string_view GunName) const {
    if (!IsGunName(GunName, "break-through count")) return 0;
    return Store().GetInt(GunKey(GunName, "LevelBreakNum"));
}
void GameData::SetGunLevelBreakNum(std::string_view GunName, int value) {
    if (!IsGunName(GunName, "break-through count")) return;
    Store().SetInt(GunKey(GunName, "LevelBreakNum"), value);
}

// The float nearest to 1.15 lies slightly below it, so 100 at level 1 is about 114.9999976. As a
// float this rounds to 115, which floor keeps; in double it would drop to 114. A level or count of
// 0 or less skips its loop and leaves that factor at 1.
int GameData::GunAttack(int atk, int level, int breakCount) const {
    // std::pow(float, int) would compute in double and give 114 for 100 at level 1.
    float levelFactor = 1.0f;
    for (int i = 0; i < level; ++i) levelFactor *= GunLvUpAdd;
    float breakFactor = 1.0f;
    for (int i = 0; i < breakCount; ++i) breakFactor *= GunLvBreakAdd;
    // Each product is rounded to float, so the brackets matter: applying the break-through factor
    // first could change the last digit and, through floor, the whole result.
    const float attack = breakFactor * (levelFactor * static_cast<float>(atk));
    return static_cast<int>(std::floor(attack));
}

// For a name that is no gun both counts read as 0, so neither factor raises the attack.
int GameData::GunAttack(std::string_view GunName, int atk) const {
    return GunAttack(atk, GetGunLevelNum(GunName), GetGunLevelBreakNum(GunName));
}

}  // namespace game
