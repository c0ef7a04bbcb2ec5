#pragma once
// The kinds of enemy a level map can place: the template each is made from, how it fights and
// the gun it carries unless the map gives another. A melee enemy fires nothing; its pistol row
// only lends it a sight range.
#include <array>
#include <string_view>

#include "game/core/GunTypes.h"
#include "game/enemies/Enemy.h"

namespace game {

struct EnemyKind {
    std::string_view name;          // as written in maps: "Sniper"
    std::string_view templatePath;  // "Enemies/Sniper"
    EnemyShootType shoot;
    GunType gun;
};

inline constexpr std::array<EnemyKind, 9> EnemyKinds{{
    {"Melee", "Enemies/Melee", EnemyShootType::Melee, GunType::PistolDefault},
    {"Pistol", "Enemies/Pistol", EnemyShootType::Remote, GunType::PistolDefault},
    {"AssaultRifle", "Enemies/AssaultRifle", EnemyShootType::Remote, GunType::AssaultRifleDefault},
    {"SMG", "Enemies/SMG", EnemyShootType::Remote, GunType::SMGDefault},
    {"Sniper", "Enemies/Sniper", EnemyShootType::Remote, GunType::SniperRifleDefault},
    {"HuntingRifle", "Enemies/HuntingRifle", EnemyShootType::Remote, GunType::HuntingRifleDefault},
    {"Grenadier", "Enemies/Grenadier", EnemyShootType::Remote, GunType::GrenadeDefault},
    {"MiniGun", "Enemies/MiniGun", EnemyShootType::Remote, GunType::MiniGunDefault},
    {"Boss", "Enemies/Boss", EnemyShootType::Boss, GunType::AssaultRifleDefault},
}};

constexpr const EnemyKind* FindEnemyKind(std::string_view name) {
    for (const EnemyKind& kind : EnemyKinds)
        if (kind.name == name) return &kind;
    return nullptr;
}

// Guns an enemy can carry: every gun kind but the grenade bullet, which is what a grenade
// launcher fires rather than a gun.
constexpr bool IsEnemyGun(GunType gun) { return gun != GunType::EnemyGrenadeDefault; }

}  // namespace game
