#pragma once
// The one gateway to the player's saved progress. Every value lives in the world's key-value
// store under a fixed key; this class turns the keys into typed getters and setters. Reads go
// to the store every time (the store's own cache makes that cheap), writes go to it at once:
// other code writes some of these keys straight into the store, so nothing may be kept here.
//
// Reads do not allocate: the indexed keys are made once, and gun keys are built in a reused
// buffer. String getters return references into the store, valid until that key is next set.
//
// Values that only make sense together are written inside a SaveGroup (a win's level count,
// rewards and gun; a purchase and its price), so that a process killed in between keeps all of
// them or none.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace game {

class GameData {
public:
    static constexpr int kSkinCount = 20;  // heads, and bodies
    static constexpr int kGunSlotCount = 4;

    // Made on first use.
    static GameData& GetInstance();
    // Drops the instance (tests); the next GetInstance makes a fresh one.
    static void ResetInstance();

    // While one lives, every write to the saved progress (through GameData or straight into
    // the store) is part of one save that is made when it ends: whole or not at all. One made
    // while another lives joins it.
    //   const GameData::SaveGroup purchase;
    //   data.SetMoney(data.Money() - price);
    //   data.SetGunLevelNum(gun, level + 1);
    class SaveGroup {
    public:
        SaveGroup() : group_(Store()) {}

    private:
        engine::KeyValueStore::WriteGroup group_;
    };

    float GunLvUpAdd = 1.15f;    // attack factor per upgrade level of a gun
    float GunLvBreakAdd = 1.2f;  // attack factor per break-through of a gun

    int NewGame() const;
    void SetNewGame(int value);
    // A negative count (a damaged or edited save) reads as 0, the guide level: no level has a
    // negative number. Said once on stderr.
    int LevelNum() const;
    void SetLevelNum(int value);
    int SceneLevelNum() const;
    void SetSceneLevelNum(int value);
    int MiniLevelNum() const;
    void SetMiniLevelNum(int value);
    int Money() const;
    void SetMoney(int value);
    int Diamond() const;
    void SetDiamond(int value);
    // Rewards: the balance grows by `amount` and stops at the largest number it can hold, so a
    // full purse never wraps round to a debt.
    void AddMoney(int amount);
    void AddDiamond(int amount);
    int WeaponNum() const;
    void SetWeaponNum(int value);
    int HeadIndex() const;
    void SetHeadIndex(int value);
    int BodyIndex() const;
    void SetBodyIndex(int value);

    const std::string& HasNewGunLock() const;
    void SetHasNewGunLock(std::string_view value);
    const std::string& UseGunName() const;
    void SetUseGunName(std::string_view value);

    // The gun in each of the four slots, "" for an empty slot. A name that is no gun a player
    // carries reads as empty (the first slot as the pistol, if no other slot has it), with a line.
    std::array<std::string, kGunSlotCount> GetUseGunIndex() const;
    // One slot without copying (per-frame readers).
    const std::string& GetUseGunIndex(int UseIndex) const;
    void SetUseGunIndex(std::string_view GunName, int UseIndex);

    // Skin unlock flags, index 0..19.
    int GetUnlockHeadIndex(int HeadIndex);
    void SetUnlockHeadIndex(int HeadIndex, int value);
    int GetUnlockBodyIndex(int BodyIndex);
    void SetUnlockBodyIndex(int BodyIndex, int value);

    // A gun's keys are its name and its name + "LevelNum" / "LevelBreakNum", so a name that is
    // not a gun kind's (the empty one would write over the level count) is refused: nothing
    // is written, reads give 0, and one line on stderr names it.
    int GetUnlockGunIndex(std::string_view GunName) const;
    void SetUnlockGunIndex(std::string_view GunName, int value);
    int GetGunLevelNum(std::string_view GunName) const;
    void SetGunLevelNum(std::string_view GunName, int value);
    int GetGunLevelBreakNum(std::string_view GunName) const;
    void SetGunLevelBreakNum(std::string_view GunName, int value);

    // floor(GunLvBreakAdd^breakCount * (GunLvUpAdd^level * atk)), in 32-bit float multiplied
    // step by step: the game's figures (115 for 100 at level 1) depend on float rounding.
    int GunAttack(int atk, int level, int breakCount) const;
    // The same with the gun's saved upgrade level and break-through count.
    int GunAttack(std::string_view GunName, int atk) const;

private:
    std::array<int, kSkinCount> _unlockHeadIndex{};  // last value read or written per head
    std::array<int, kSkinCount> _unlockBodyIndex{};

    static std::unique_ptr<GameData> instance;

    static engine::KeyValueStore& Store();
    // `GunName` followed by `suffix`, in a buffer reused from call to call.
    std::string_view GunKey(std::string_view GunName, std::string_view suffix) const;
    // Whether `GunName` names a gun kind; if not, says so once per name, with what was refused.
    bool IsGunName(std::string_view GunName, const char* refused) const;

    mutable std::string keyBuffer_;
    mutable std::vector<std::string> reportedGunNames_;
    mutable bool reportedNegativeLevelNum_ = false;
    mutable std::array<bool, kGunSlotCount> reportedUnknownSlotGun_{};
};

}  // namespace game
