#pragma once
// Every sound effect of the game, by kind. The value selects the clip: value v plays the
// v-th effect clip of the sound manager. Stored and compared as integers.
namespace game {

enum class SoundType {
    BtnClick = 0,
    Equip = 1,
    Success = 2,
    SuccessShot = 3,
    Fail = 4,
    PistolShoot = 5,
    SMGShoot = 6,
    AssaultShoot = 7,
    AssaultReload = 8,
    SniperShoot = 9,
    SniperReload = 10,
    HuntingShoot = 11,
    HuntingReload = 12,
    GrenadeShoot = 13,
    GrenadeBoom = 14,
    MiniGunShoot = 15,
    MiniGunReload = 16,
    ElevatorOpen = 17,
    ElevatorClose = 18,
    ElevatorMove = 19,
    MissionComplete = 20,
    ChangeGun = 21,
    GetCoin = 22,
};

inline constexpr int kSoundTypeCount = 23;

}  // namespace game
