#pragma once

// The gun enumerations. Their values index editor-set arrays and select templates, and
// their member names are used as text: gun table rows, saved gun keys, gun model names and
// pool keys. Both the values and the spelling of every name are therefore fixed.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace game {

// Room enough for any gun's name ("EnemyGrenadeDefault" is the longest): strings that are given
// gun names in play make this room when they are made, so no name given later allocates.
constexpr size_t kGunNameRoom = 32;

enum class GunType : int {
    PistolDefault = 0,        // the character's starting gun
    AssaultRifleDefault = 1,
    SMGDefault = 2,           // sub-machine gun
    SniperRifleDefault = 3,
    HuntingRifleDefault = 4,  // fires a spread of pellets
    GrenadeDefault = 5,       // grenade launcher
    MiniGunDefault = 6,       // carried by enemies only
    EnemyGrenadeDefault = 7,  // the enemies' grenade bullet
};

// Muzzle flashes.
enum class GunFireFxType : int {
    AssaultRiflebulletFireFx = 0,
    SniperRiflebulletFireFx = 1,
    HuntingRiflebulletFireFx = 2,
    MiniGunBulletFireFx = 3,
};

// Impact effects.
enum class GunBulletImpactType : int {
    AssaultRifleBulletImpact = 0,
    SniperRiflebulletImpact = 1,
    HuntingRiflebulletImpact = 2,
    GrenadeImpact = 3,
    MiniGunBulletImpact = 4,
};

// Whose bullet it is: a projectile only damages the other side.
enum class BulletMaster : int {
    Player = 0,
    Enemy = 1,
};

inline constexpr std::array<GunType, 8> AllGunTypes{
    GunType::PistolDefault,      GunType::AssaultRifleDefault, GunType::SMGDefault,
    GunType::SniperRifleDefault, GunType::HuntingRifleDefault, GunType::GrenadeDefault,
    GunType::MiniGunDefault,     GunType::EnemyGrenadeDefault,
};

// One hunting-rifle shot, of the character or of an enemy, fires this many pellets, each
// carrying the full damage of the shot.
inline constexpr int HuntingRiflePellets = 5;

// The character fires only the first six gun kinds; the rest belong to enemies.
constexpr bool IsCharacterGun(GunType type) {
    return static_cast<int>(type) >= static_cast<int>(GunType::PistolDefault) &&
           static_cast<int>(type) <= static_cast<int>(GunType::GrenadeDefault);
}

// Names of values outside an enumeration are empty, which no table row or pool key uses.
constexpr std::string_view GunTypeName(GunType type) {
    switch (type) {
        case GunType::PistolDefault: return "PistolDefault";
        case GunType::AssaultRifleDefault: return "AssaultRifleDefault";
        case GunType::SMGDefault: return "SMGDefault";
        case GunType::SniperRifleDefault: return "SniperRifleDefault";
        case GunType::HuntingRifleDefault: return "HuntingRifleDefault";
        case GunType::GrenadeDefault: return "GrenadeDefault";
        case GunType::MiniGunDefault: return "MiniGunDefault";
        case GunType::EnemyGrenadeDefault: return "EnemyGrenadeDefault";
    }
    return {};
}

constexpr std::optional<GunType> GunTypeFromName(std::string_view name) {
    for (GunType type : AllGunTypes) {
        if (GunTypeName(type) == name) return type;
    }
    return std::nullopt;
}

constexpr std::string_view GunFireFxTypeName(GunFireFxType type) {
    switch (type) {
        case GunFireFxType::AssaultRiflebulletFireFx: return "AssaultRiflebulletFireFx";
        case GunFireFxType::SniperRiflebulletFireFx: return "SniperRiflebulletFireFx";
        case GunFireFxType::HuntingRiflebulletFireFx: return "HuntingRiflebulletFireFx";
        case GunFireFxType::MiniGunBulletFireFx: return "MiniGunBulletFireFx";
    }
    return {};
}

constexpr std::string_view GunBulletImpactTypeName(GunBulletImpactType type) {
    switch (type) {
        case GunBulletImpactType::AssaultRifleBulletImpact: return "AssaultRifleBulletImpact";
        case GunBulletImpactType::SniperRiflebulletImpact: return "SniperRiflebulletImpact";
        case GunBulletImpactType::HuntingRiflebulletImpact: return "HuntingRiflebulletImpact";
        case GunBulletImpactType::GrenadeImpact: return "GrenadeImpact";
        case GunBulletImpactType::MiniGunBulletImpact: return "MiniGunBulletImpact";
    }
    return {};
}

}  // namespace game
