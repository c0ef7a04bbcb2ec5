// The gun in hand: firing by its pattern, the magazine and the reload, changing guns.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Layers.h"
#include "engine/physics/RigidBody.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/player/MoveController.h"
#include "game/player/SoldierNames.h"
#include "game/player/MoveControllerParts.h"
#include "game/player/SkinController.h"
#include "game/projectiles/BulletLook.h"
#include "game/projectiles/ExplodingProjectile.h"
#include "game/projectiles/ExplodingProjectileExplosion2.h"
#include "game/ui/GameUIManager.h"

namespace game {

using namespace move_parts;

namespace {
// Names the projectile after its pool key; a pooled one already has it, so steady firing
// makes no new strings.
void Rename(engine::GameObject& o, std::string_view name) {
    if (o.name() != name) o.SetName(name);
}

// The sound of an emptied magazine, by the gun in hand; -1 for none.
int EmptyMagazineSound(GunType type) {
    switch (type) {
        case GunType::PistolDefault:
        case GunType::AssaultRifleDefault:
        case GunType::SMGDefault: return static_cast<int>(SoundType::AssaultReload);
        case GunType::SniperRifleDefault: return static_cast<int>(SoundType::SniperReload);
        case GunType::HuntingRifleDefault: return static_cast<int>(SoundType::HuntingReload);
        case GunType::MiniGunDefault: return static_cast<int>(SoundType::MiniGunReload);
        default: return -1;
    }
}
}  // namespace

// Fires at most one shot per call, and only with a target, no shot interval running (isShoot) and
// no reload running (changeBullet). The last bullet starts the reload in the same call, so the
// empty check before the shot serves a magazine that was already empty, as after SetGun(false, 0).
void MoveController::StepFire() {
    if (engine::Animator* a = anim()) {
        a->SetBool(soldier_names::kRun, false);
        a->SetBool(soldier_names::kMove, false);
    }
    engine::GameObject* target = aim.get();
    if (!target || isShoot || changeBullet) return;
    if (bulletNum <= 0) {
        StartReload();
        return;
    }
    GunShoot(target->transform().position());
    bulletNum -= 1;
    if (GameUIManager* screen = GameUIManager::instance) screen->SetGunMsg(bulletNum, false);
    // With one bullet left, GunShoot fires it, the count drops to 0, the screen first gets 0 with
    // false, and StartReload then sends 0 with true.
    if (bulletNum <= 0) {
        StartReload();
        ShowNoAmmun();
        const int sound = EmptyMagazineSound(GunInHand());
        // Guns without an entry in EmptyMagazineSound, the grenade among them, give -1 and reload
        // without this sound.
        if (sound >= 0) SoundManager::GetInstance().PlaySound(sound, 1.0f);
    }
}

// Only begins the reload: bulletNum is not refilled here. The raised changeBullet makes StepFire
// return early until ChangeBulletOver brings the new count and lowers it, so a reload that never
// reaches ChangeBulletOver leaves him unable to fire.
void MoveController::StartReload() {
    changeBullet = true;
    if (engine::Animator* a = anim()) {
        a->SetBool(soldier_names::kSurprised, true);
        a->SetTrigger(soldier_names::kReload);
    }
    if (GameUIManager* screen = GameUIManager::instance) screen->SetGunMsg(bulletNum, true);
}

// Bnum counts only when StartSet is false; ReSelf passes true and 0 and still gets a full
// magazine. Neither way touches changeBullet or isShoot, so a reload or shot interval already
// running goes on with the new gun.
void MoveController::SetGun(bool StartSet, int Bnum) {
    if (SkinController* s = skin()) s->ChangeGun();
    const std::string& name = GameData::GetInstance().UseGunName();
    const GunTable& guns = GameManager::GetInstance().allGunData;
    auto it = guns.find(name);
    if (it != guns.end()) {
        gun = it->second;
    } else {
        // No record: nothing in hand (no range, no magazine) rather than stale stats.
        if (!name.empty()) std::fprintf(stderr, "MoveController.SetGun: GunData has no gun \"%s\"\n", name.c_str());
        gun = Shoot{};
    }
    // The cast comes before the halving, so an odd range keeps its half: Scope 7 gives a ring
    // scale of 3.5. The gun-change effect below takes the full Scope as its scale.
    if (engine::GameObject* ring = gunScope.get())
        ring->transform().SetLocalScale(glm::vec3(1) * (static_cast<float>(gun.Scope) / 2.0f));
    if (StartSet) {
        bulletNum = gun.BulletNum;
    } else {
        if (engine::GameObject* fx = changeGunFx.get()) {
            fx->transform().SetLocalScale(glm::vec3(1) * static_cast<float>(gun.Scope));
            Show(fx->Find(soldier_names::kChangeGunRoot), true);
            PlayFrom(fx, soldier_names::kChangeGunState);
        }
        bulletNum = Bnum;
    }
    // This is the gun's part of the damage only. The head skin's bonus stays apart in headAtk, set
    // by InitPro, and the two are added when a projectile is initialised, so either can change
    // without recomputing the other.
    gunAtk = name.empty() ? 0 : GameData::GetInstance().GunAttack(name, gun.Atk);
}

// Takes one bullet from the map and makes it the player's: layer, look, name, speed and damage are
// set on each shot, since a pooled bullet may have been used before. Without a map or a bullet it
// does nothing, and the caller's flash and sound go on regardless.
void MoveController::FireBullet(GunType type, engine::Transform& point, const glm::vec3& euler, float speedMin,
                                float speedMax, const char* name) {
    MapManager* map = MapManager::instance;
    engine::GameObject* bullet = map ? map->GetBullet(type, point.position(), euler) : nullptr;
    if (!bullet) return;
    bullet->SetLayer(game::Layer::PlayerBullet);
    PaintBulletForSide(*bullet, BulletMaster::Player);
    Rename(*bullet, name);
    // The bullet flies along its own forward, so the angles handed to GetBullet decide the path.
    // Each bullet draws its own speed, which also strings the hunting rifle's pellets out along
    // the way.
    if (auto* rigid = bullet->GetComponent<engine::RigidBody>())
        rigid->SetVelocity(bullet->transform().forward() * world().random().Range(speedMin, speedMax));
    if (auto* projectile = bullet->GetComponent<ExplodingProjectile>())
        projectile->Init(gunAtk + headAtk, BulletMaster::Player);
}

// Order matters here: the body turns to the target first, then the muzzles' parent is aimed, and
// only then are muzzle positions and angles read for the bullets. Raising isShoot keeps StepFire
// from shooting again until it is lowered.
void MoveController::GunShoot(const glm::vec3& targ) {
    if (engine::Animator* recoil = firePointAnim()) recoil->SetTrigger(soldier_names::kRecoil);
    isShoot = true;
    if (engine::Animator* a = anim()) {
        a->SetBool(soldier_names::kSurprised, true);
        a->SetTrigger(soldier_names::kShoot);
    }
    const glm::vec3 self = transform().position();
    // Turns him in the flat plane only, keeping his own height as the aim height so he stays
    // upright. A target straight above or below leaves no direction to face, so the turn is
    // skipped.
    if (glm::length(glm::vec2(targ.x - self.x, targ.z - self.z)) > 1e-5f) transform().LookAt({targ.x, self.y, targ.z});
    engine::GameObject* point0 = firePoints.empty() ? nullptr : firePoints[0].get();
    // Aims 0.7 above the target's origin, not at its feet. Turning the parent carries along the
    // muzzles beneath it, so they need no aiming of their own.
    if (point0 && point0->parent()) point0->parent()->transform().LookAt({targ.x, targ.y + 0.7f, targ.z});

    const GunType type = GunInHand();
    if (!IsCharacterGun(type) || !point0) return;  // the enemies' guns fire nothing in these hands
    MapManager* map = MapManager::instance;
    SoundManager& sound = SoundManager::GetInstance();
    engine::Random& random = world().random();
    // Hands out the muzzles in turn: with three of them the index runs 0, 1, 2, 0. The range check
    // catches an index left over from a longer list. A muzzle that no longer exists returns null
    // but still uses up its turn. The list cannot be empty here, as point0 was checked above.
    auto nextPoint = [this]() -> engine::GameObject* {
        if (firePointIndex < 0 || firePointIndex >= static_cast<int>(firePoints.size())) firePointIndex = 0;
        engine::GameObject* p = firePoints[static_cast<size_t>(firePointIndex)].get();
        firePointIndex = firePointIndex + 1 >= static_cast<int>(firePoints.size()) ? 0 : firePointIndex + 1;
        return p;
    };
    // The flash sits at the first muzzle even when the bullet left from another one.
    auto flash = [&](GunFireFxType kind) {
        if (!map) return;
        engine::GameObject* fx = map->GetBulletFire(kind, point0->transform().position(), point0->transform().eulerAngles());
        if (!fx) return;
        Rename(*fx, GunFireFxTypeName(kind));
        fx->SetParent(map->bulletParent.get(), true);
    };

    switch (type) {
        case GunType::PistolDefault:
        case GunType::AssaultRifleDefault:
        case GunType::SMGDefault: {
            // The three guns share one bullet, named "AssaultRifleDefault" (the pool looks
            // all three up under that name).
            if (engine::GameObject* p = nextPoint())
                FireBullet(type, p->transform(), p->transform().eulerAngles(), 33.6f, 37.2f, "AssaultRifleDefault");
            flash(GunFireFxType::AssaultRiflebulletFireFx);
            sound.PlaySound(type == GunType::PistolDefault ? SoundType::PistolShoot
                            : type == GunType::AssaultRifleDefault ? SoundType::AssaultShoot
                                                                   : SoundType::SMGShoot,
                            1.0f);
            break;
        }
        case GunType::SniperRifleDefault:
            FireBullet(type, point0->transform(), point0->transform().eulerAngles(), 39.9f, 43.05f, "SniperRifleDefault");
            flash(GunFireFxType::SniperRiflebulletFireFx);
            sound.PlaySound(SoundType::SniperShoot, 1.0f);
            break;
        case GunType::HuntingRifleDefault:
            for (int i = 0; i < HuntingRiflePellets; ++i) {
                engine::GameObject* p = nextPoint();
                if (!p) continue;
                // Yaw is added to the muzzle's own, while pitch is counted from the horizontal and
                // ignores the muzzle's tilt. A draw of u = 10 and pitch = 5 flies level and
                // straight ahead; u = 0 and pitch = 0 gives yaw - 10 and pitch -5.
                const float yaw = p->transform().eulerAngles().y;
                const int u = random.Range(0, 20);
                const int pitch = random.Range(0, 10);
                FireBullet(type, p->transform(),
                           {static_cast<float>(pitch - 5), yaw + static_cast<float>(u - 10), 0.0f}, 33.6f, 37.2f,
                           "HuntingRifleDefault");
            }
            flash(GunFireFxType::HuntingRiflebulletFireFx);
            sound.PlaySound(SoundType::HuntingShoot, 1.0f);
            break;
        case GunType::GrenadeDefault: {
            engine::GameObject* grenade =
                map ? map->GetBullet(type, point0->transform().position(), point0->transform().eulerAngles()) : nullptr;
            if (grenade) {
                grenade->SetLayer(game::Layer::PlayerGrenade);
                Rename(*grenade, "GrenadeDefault");
                const glm::vec3 w = targ - self;
                // The flat offset to the target is used directly as velocity, so without drag the
                // grenade covers that distance in one second, near or far. A target 6 to the right
                // and 8 ahead gives (6, 2.5, 8).
                const glm::vec3 launch(w.x, 2.5f, w.z);
                if (auto* rigid = grenade->GetComponent<engine::RigidBody>()) {
                    rigid->AddForce({0, 980, 0});
                    rigid->SetVelocity(launch);
                }
                if (auto* projectile = grenade->GetComponent<ExplodingProjectileExplosion2>()) {
                    projectile->Init(gunAtk + headAtk, BulletMaster::Player);
                    // Despite its name, flyTime receives the launch velocity, not a duration.
                    projectile->flyTime = launch;
                }
            }
            sound.PlaySound(SoundType::GrenadeShoot, 1.0f);
            break;
        }
        default: break;
    }
}

void MoveController::ShowNoAmmun() {
    engine::GameObject* sign = NoAmmun.get();
    if (!sign) return;
    sign->SetActive(true);
    PlayFrom(sign, soldier_names::kNoAmmunState);
}

// The counterpart of StartReload and PlayerChangeBullet: the caller decides how many bullets the
// magazine gets, and lowering changeBullet lets StepFire shoot again. The count on the screen is
// not updated here.
void MoveController::ChangeBulletOver(int bullet) {
    bulletNum = bullet;
    changeBullet = false;
    if (engine::Animator* a = anim()) a->SetBool(soldier_names::kSurprised, false);
}

// Sets the same flag and animation as StartReload but sends nothing to the screen. It does not
// look at bulletNum, so it can start with bullets still in the magazine.
void MoveController::PlayerChangeBullet() {
    changeBullet = true;
    if (engine::Animator* a = anim()) {
        a->SetBool(soldier_names::kSurprised, true);
        a->SetTrigger(soldier_names::kReload);
    }
}

}  // namespace game
