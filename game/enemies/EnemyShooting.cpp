// The enemy's gun: loading its row, the timed shot sequence of every gun kind, the sniper's
// aim with its line, the boss's grenade volleys, the reload, and the melee strike.
#include <cstdio>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/projectiles/BulletLook.h"
#include "game/enemies/EnemyVision.h"
#include "game/level/MapManager.h"
#include "game/player/MoveController.h"
#include "game/projectiles/ExplodingProjectile.h"
#include "game/projectiles/ExplodingProjectileExplosion2.h"
#include "game/core/Layers.h"

namespace game {

namespace names = enemy_names;

namespace {
// What the sniper's aiming line stops on.
const uint32_t kAimLineMask = engine::LayerBit(game::Layer::Wall) | engine::LayerBit(game::Layer::AirWall) |
                              engine::LayerBit(game::Layer::Player) | engine::LayerBit(game::Layer::Slope) |
                              engine::LayerBit(game::Layer::Ground);

void PlayShotSound(SoundType kind) { SoundManager::GetInstance().PlaySound(kind, 1.0f); }
}  // namespace

// The name of the first active child of gunParent decides everything here: it gives the GunType
// and is the key of the GunData row. With no active child, or a name that is no gun, it logs and
// returns before gunType, enemyGun and bulletNum change. EnemyVision::OnFirstFrame calls this
// before it reads the gun's Scope as its sight range.
void Enemy::LoadGunMeg() {
    engine::GameObject* model = nullptr;
    if (engine::GameObject* holder = gunParent.get())
        for (size_t i = 0; i < holder->childCount() && !model; ++i)
            if (holder->child(i)->activeSelf()) model = holder->child(i);
    if (!model) {
        std::fprintf(stderr, "enemy \"%s\": Enemy.gunParent has no active gun model\n", gameObject().name().c_str());
        return;
    }
    // Kept for the mini-gun alone; MiniGunShot tests the pointer before it spins the barrels.
    if (model->name() == GunTypeName(GunType::MiniGunDefault)) gunAnim = model->GetComponent<engine::Animator>();
    const auto gun = GunTypeFromName(model->name());
    if (!gun) {
        std::fprintf(stderr, "enemy \"%s\": gun model \"%s\" is not a gun name\n", gameObject().name().c_str(),
                     model->name().c_str());
        return;
    }
    // The kind is set before the row is looked up, so a known gun without a row still fires as its
    // kind, with the enemyGun and bulletNum it had before.
    gunType = *gun;
    SetGunMeg(model->name());
    // The sniper's aiming line is made now, hidden, rather than in the middle of the fight.
    if (gunType == GunType::SniperRifleDefault && !rayLine) {
        MakeAimLine();
        if (rayLine) rayLine->SetActive(false);
    }
}

// On a failed load rayLine stays empty. Each user of the line tests for that, so the sniper still
// aims and fires without it, and StartAiming tries the load again at the next aim.
void Enemy::MakeAimLine() {
    auto loaded = world().resources().LoadTemplate("Common/RayLine");
    if (loaded) rayLine = world().Instantiate(**loaded, &gameObject());
    else std::fprintf(stderr, "enemy \"%s\": %s\n", gameObject().name().c_str(), loaded.error().c_str());
    // Its two ends are kept from the start: aiming moves them, never makes them.
    if (auto* line = rayLine ? rayLine->GetComponent<engine::LineRenderer>() : nullptr) line->SetPositionCount(2);
}

// Taking a row also fills the magazine: bulletNum starts at the row's BulletNum and AfterShot
// counts it down. A missing row leaves the earlier gun and magazine in place.
void Enemy::SetGunMeg(std::string_view gunName) {
    const GunTable& table = GameManager::GetInstance().allGunData;
    auto row = table.find(gunName);
    if (row == table.end()) {
        std::fprintf(stderr, "enemy \"%s\": gun \"%.*s\" has no row in GunData\n", gameObject().name().c_str(),
                     static_cast<int>(gunName.size()), gunName.data());
        return;
    }
    enemyGun = row->second;
    bulletNum = enemyGun.BulletNum;
}

// A tenth of the gun's Atk plus two per level: Atk 50 at LevelNum 3 gives 5 + 6 = 11. It is worked
// out anew for each shot or blow. The boss's volley does not use it.
int Enemy::EnemyDamage() const { return enemyGun.Atk / 10 + 2 * GameData::GetInstance().LevelNum(); }

// Starts the melee strike with the same flags and trigger as GunShoot, but deals no damage itself.
// The blow is dealt by StrikeHit, later in the swing.
void Enemy::CutKill() {
    isShoot = true;
    SetSurprised(true);
    SetBodyTrigger(names::kShootTrigger);
    StopMove();
}

void Enemy::StrikeHit() {
    // Time passes between the start of the swing and the blow, so the state is tested again: an
    // enemy that died or left the melee state meanwhile hits nothing.
    if (IsDeath() || shootstate != EnemyShootType::Melee) return;
    engine::GameObject* player = GameManager::GetInstance().Player.get();
    if (!player) return;
    // The strike lands only on a character still within the reach of a touch.
    const EnemyVision* vision = GetComponent<EnemyVision>();
    // Uses the distance EnemyVision counts as a touch, or 1 without that component. A character at
    // exactly this distance is missed.
    const float reach = vision ? vision->touch_range : 1.0f;
    if (glm::distance(player->transform().position(), transform().position()) >= reach) return;
    if (auto* move = player->GetComponent<MoveController>()) move->HitFrom(EnemyDamage(), &gameObject());
}

// The modulo keeps the index valid even if the list is now shorter than when the index was last
// moved. Null means an empty list or a fire point whose object is gone, so each caller has to test
// the result.
engine::Transform* Enemy::CurrentFirePoint() const {
    if (firePoints.empty()) return nullptr;
    engine::GameObject* p = firePoints[static_cast<size_t>(firePointIndex) % firePoints.size()].get();
    return p ? &p->transform() : nullptr;
}

// Moves on to the next barrel and wraps: with three points the index runs 0, 1, 2, 0. With an
// empty list it falls back to 0.
void Enemy::AdvanceFirePoint() {
    firePointIndex += 1;
    if (firePointIndex >= static_cast<int>(firePoints.size())) firePointIndex = 0;
}

// The flash appears at the first fire point, whichever barrel the bullet leaves from. A flash that
// already carries the right name is not renamed.
void Enemy::FireFlash(GunFireFxType fx) {
    engine::GameObject* first = firePoints.empty() ? nullptr : firePoints[0].get();
    if (!first) return;
    if (engine::GameObject* flash =
            MapManager::GetInstance().GetBulletFire(fx, first->transform().position(), first->transform().eulerAngles()))
        if (flash->name() != GunFireFxTypeName(fx)) flash->SetName(GunFireFxTypeName(fx));
}

// Turns a bullet into this enemy's own. The rigid body and the projectile both take their motion
// from the one velocity, so the two agree: (0, 0, 23) gives the body that velocity and the
// projectile forward (0, 0, 1) with speed 23.
void Enemy::ArmBullet(engine::GameObject& bullet, std::string_view name, const glm::vec3& velocity) {
    bullet.SetLayer(game::Layer::EnemyBullet);
    PaintBulletForSide(bullet, BulletMaster::Enemy);
    if (bullet.name() != name) bullet.SetName(name);
    if (auto* body = bullet.GetComponent<engine::RigidBody>()) body->SetVelocity(velocity);
    if (auto* shot = bullet.GetComponent<ExplodingProjectile>()) {
        shot->atk = EnemyDamage();
        shot->bulletType = BulletMaster::Enemy;
        shot->shooter = gameObject();
        const float speed = glm::length(velocity);
        // A zero velocity has no direction; dividing by its length would put NaN into forward.
        shot->forward = speed > 0 ? velocity / speed : glm::vec3(0);
        shot->speed = speed;
    }
}

// The caller chooses the damage: GrenadeShot passes EnemyDamage(), BossVolley a fixed 50. Note
// that flyTime receives the launch velocity, a vector, not a duration.
void Enemy::ArmGrenade(engine::GameObject& grenade, int atk, const glm::vec3& velocity) {
    if (auto* shot = grenade.GetComponent<ExplodingProjectileExplosion2>()) {
        shot->Init(atk, BulletMaster::Enemy);
        shot->shooter = gameObject();
        shot->flyTime = velocity;
    }
}

// One shot for the pistol, the assault rifle and the SMG. GetBullet is told the real gun kind, but
// the bullet's name and the flash are the assault rifle's for all three; the sound is chosen per
// gun.
void Enemy::LightShot() {
    engine::Transform* point = CurrentFirePoint();
    if (!point) return;
    engine::GameObject* bullet = MapManager::GetInstance().GetBullet(gunType, point->position(), point->eulerAngles());
    FireFlash(GunFireFxType::AssaultRiflebulletFireFx);
    if (bullet) ArmBullet(*bullet, "AssaultRifleDefault", point->forward() * world().random().Range(22.4f, 24.8f));
    AdvanceFirePoint();
    PlayShotSound(gunType == GunType::PistolDefault ? SoundType::PistolShoot
                  : gunType == GunType::SMGDefault  ? SoundType::SMGShoot
                                                    : SoundType::AssaultShoot);
}

// Fires the whole burst in one call, moving to the next barrel after each pellet, with one flash
// and one sound for all of them. AfterShot counts the burst as a single round.
void Enemy::PelletShot() {
    engine::Random& random = world().random();
    for (int i = 0; i < HuntingRiflePellets; ++i) {
        engine::Transform* point = CurrentFirePoint();
        if (!point) return;
        // The yaw scatters around the barrel's own: a draw of 0 turns the pellet by -10 degrees, a
        // draw of 10 leaves it straight. The pitch below is scattered around level instead, and
        // the barrel's pitch is not used.
        const float yaw = point->eulerAngles().y + static_cast<float>(random.Range(0, 20) - 10);
        const float pitch = static_cast<float>(random.Range(0, 10) - 5);
        engine::GameObject* bullet =
            MapManager::GetInstance().GetBullet(gunType, point->position(), glm::vec3(pitch, yaw, 0));
        if (bullet)
            ArmBullet(*bullet, "HuntingRifleDefault", bullet->transform().forward() * random.Range(22.4f, 24.8f));
        AdvanceFirePoint();
    }
    FireFlash(GunFireFxType::HuntingRiflebulletFireFx);
    PlayShotSound(SoundType::HuntingShoot);
}

void Enemy::GrenadeShot(const glm::vec3& targ) {
    engine::Transform* point = CurrentFirePoint();
    if (!point) return;
    engine::GameObject* grenade =
        MapManager::GetInstance().GetBullet(GunType::EnemyGrenadeDefault, point->position(), point->eulerAngles());
    if (grenade) {
        grenade->SetLayer(game::Layer::EnemyGrenade);
        if (grenade->name() != "EnemyGrenadeDefault") grenade->SetName("EnemyGrenadeDefault");
        // The horizontal velocity is the whole offset to the target, so a farther target gets a
        // faster throw: a target 6 away along x and 8 along z gives (6, 2.5, 8). The upward part
        // is the same at any distance.
        const glm::vec3 h = targ - transform().position();
        const glm::vec3 velocity(h.x, 2.5f, h.z);
        if (auto* body = grenade->GetComponent<engine::RigidBody>()) {
            body->AddForce(glm::vec3(0, 1, 0) * 980.0f);
            body->SetVelocity(velocity);
        }
        ArmGrenade(*grenade, EnemyDamage(), velocity);
    }
    AdvanceFirePoint();
    PlayShotSound(SoundType::GrenadeShoot);
}

void Enemy::MiniGunShot() {
    engine::Transform* point = CurrentFirePoint();
    if (!point) return;
    engine::GameObject* bullet = MapManager::GetInstance().GetBullet(gunType, point->position(), point->eulerAngles());
    FireFlash(GunFireFxType::MiniGunBulletFireFx);
    // The direction comes from the barrel that fires this shot; the index then moves on for the
    // next one.
    const glm::vec3 velocity = point->forward() * world().random().Range(22.4f, 24.8f);
    AdvanceFirePoint();
    if (gunAnim) gunAnim->SetBool(names::kGunShootBool, true);
    if (bullet) ArmBullet(*bullet, "MiniGunDefault", velocity);
    PlayShotSound(SoundType::MiniGunShoot);
}

// Throws up to four grenades at once, one per fire point in turn, each scattered around the
// target. It then uses up one volley of the fight, and the last one switches the boss from
// fighting to tired.
void Enemy::BossVolley(const glm::vec3& targ) {
    engine::Random& random = world().random();
    for (int i = 0; i < 4; ++i) {
        engine::Transform* point = CurrentFirePoint();
        if (!point) break;
        engine::GameObject* grenade =
            MapManager::GetInstance().GetBullet(GunType::EnemyGrenadeDefault, point->position(), point->eulerAngles());
        if (grenade) {
            grenade->SetLayer(game::Layer::EnemyGrenade);
            if (grenade->name() != "EnemyGrenadeDefault") grenade->SetName("EnemyGrenadeDefault");
            // One draw per statement, so a seed throws the same volley under any compiler: the
            // throw, then the offset along z, then the one along x (the order of our first builds).
            const float force = static_cast<float>(random.Range(700, 1000));
            // Centres the draw on zero: a draw of 0 moves the aim by -5, a draw of 5 leaves it on
            // the target.
            const int offsetZ = random.Range(0, 11) - 5;
            const int offsetX = random.Range(0, 11) - 5;
            const glm::vec3 h = targ - transform().position() + glm::vec3(offsetX, 0, offsetZ);
            const glm::vec3 velocity(h.x, 2.5f, h.z);
            if (auto* body = grenade->GetComponent<engine::RigidBody>()) {
                body->AddForce(glm::vec3(0, 1, 0) * force);
                body->SetVelocity(velocity);
            }
            ArmGrenade(*grenade, 50, velocity);
        }
        AdvanceFirePoint();
        PlayShotSound(SoundType::GrenadeShoot);
    }
    // fightTime counts volleys, not seconds. It goes down even when a missing fire point cut the
    // volley short.
    fightTime -= 1;
    if (fightTime <= 0) {
        fight = false;
        tired = true;
        ChangeAnimatorController(static_cast<int>(gunType));
        if (engine::GameObject* face = FaceObject())
            if (auto* faceAnim = face->GetComponent<engine::Animator>()) faceAnim->Play(names::kFaceTiredState);
    }
    // Forces a reload after each volley: AfterShot takes the count to -1, which is not above zero.
    bulletNum = 0;
}

// Freezes the body in its pose by stopping the animator, so each aim has to end in LeaveAim or the
// body stays frozen.
void Enemy::StartAiming() {
    if (anim) anim->SetSpeed(0);
    sniperRifleDefaultShoot = true;
    if (!rayLine) MakeAimLine();
    if (rayLine) rayLine->SetActive(true);
}

void Enemy::AimFrame(float) {
    engine::GameObject* player = GameManager::GetInstance().Player.get();
    engine::GameObject* first = firePoints.empty() ? nullptr : firePoints[0].get();
    if (!player || !first) return;
    glm::vec3 aim = player->transform().position();
    aim.y += first->transform().position().y;
    if (const engine::PhysicsWorld* physics = world().physics()) {
        engine::RaycastHit hitInfo;
        // When the cast meets nothing, the line keeps the ends of the frame before. The cast runs
        // from the first fire point, while the line is drawn from the barrel that will fire.
        if (physics->Linecast(first->transform().position(), aim, hitInfo, kAimLineMask) && rayLine)
            if (auto* line = rayLine->GetComponent<engine::LineRenderer>()) {
                line->SetPositionCount(2);
                engine::Transform* point = CurrentFirePoint();
                line->SetPosition(0, point ? point->position() : first->transform().position());
                line->SetPosition(1, hitInfo.point);
            }
    }
    transform().LookAt(player->transform().position());
}

// Undoes StartAiming. The line is hidden, not destroyed, so the next aim uses the same object.
void Enemy::LeaveAim() {
    if (anim) anim->SetSpeed(1);
    sniperRifleDefaultShoot = false;
    if (rayLine) rayLine->SetActive(false);
}

void Enemy::SniperShot() {
    // Comes before the fire point tests, so that the animator runs again and the line goes even
    // when no bullet can be fired.
    LeaveAim();
    engine::GameObject* first = firePoints.empty() ? nullptr : firePoints[0].get();
    engine::Transform* point = CurrentFirePoint();
    if (!first || !point) return;
    engine::GameObject* bullet = MapManager::GetInstance().GetBullet(gunType, point->position(), point->eulerAngles());
    FireFlash(GunFireFxType::SniperRiflebulletFireFx);
    // The bullet starts at the current barrel but flies along the first fire point's forward, the
    // point the aim was cast from.
    if (bullet)
        ArmBullet(*bullet, "SniperRifleDefault", first->transform().forward() * world().random().Range(26.6f, 28.7f));
    AdvanceFirePoint();
    PlayShotSound(SoundType::SniperShoot);
}

// Uses one round per GunShoot, however many projectiles it made. With bulletNum 3, the first two
// calls leave 2 and 1 and return; the third reaches 0 and starts the reload. The magazine is not
// refilled here; changeBullet marks the reload as under way.
void Enemy::AfterShot() {
    bulletNum -= 1;
    if (bulletNum > 0) return;
    changeBullet = true;
    SetSurprised(true);
    SetBodyTrigger(names::kReloadTrigger);
    switch (gunType) {
        case GunType::PistolDefault:
        case GunType::AssaultRifleDefault:
        case GunType::SMGDefault: PlayShotSound(SoundType::AssaultReload); break;
        case GunType::SniperRifleDefault: PlayShotSound(SoundType::SniperReload); break;
        case GunType::HuntingRifleDefault: PlayShotSound(SoundType::HuntingReload); break;
        case GunType::MiniGunDefault: PlayShotSound(SoundType::MiniGunReload); break;
        // Other kinds, the grenade gun among them, reload without a sound.
        default: break;
    }
}

// One call is one shot: pose, turn, fire, then AfterShot a frame later. The sniper holds its aim
// for about a second in between. The target is taken by value because the sequence goes on over
// later frames, when a caller's variable may be gone.
engine::Sequence Enemy::GunShoot(glm::vec3 targ) {
    if (firePointAnim) firePointAnim->SetTrigger(names::kRecoilTrigger);
    isShoot = true;
    SetSurprised(true);
    SetBodyTrigger(names::kShootTrigger);
    StopMove();
    // The turn comes before the shot because bullets take their direction from the fire points,
    // which should already face the target.
    transform().LookAt(targ);
    bool aiming = false;
    // While the boss fights, the volley replaces the shot of whatever gun it holds.
    if (fight) {
        BossVolley(targ);
    } else {
        switch (gunType) {
            case GunType::PistolDefault:
            case GunType::AssaultRifleDefault:
            case GunType::SMGDefault: LightShot(); break;
            case GunType::SniperRifleDefault:
                StartAiming();
                aiming = true;
                break;
            case GunType::HuntingRifleDefault: PelletShot(); break;
            case GunType::GrenadeDefault: GrenadeShot(targ); break;
            case GunType::MiniGunDefault: MiniGunShot(); break;
            default: break;
        }
    }
    if (aiming) {
        // The second is counted in frame time, and the first frame is taken off at once. With
        // frames of 0.25 s the aim is updated at 0.75, 0.5, 0.25 and 0 left, and the shot follows
        // on the next frame.
        float aimTime = 1.0f;
        aimTime -= world().time().deltaTime;
        AimFrame(aimTime);
        co_await engine::WaitFrames{1};
        for (;;) {
            // A sniper killed while aiming neither fires nor uses up a round.
            if (IsDeath()) co_return;
            if (aimTime <= 0) break;
            aimTime -= world().time().deltaTime;
            AimFrame(aimTime);
            co_await engine::WaitFrames{1};
        }
        SniperShot();
    }
    // The wait puts the reload trigger of an emptied magazine in a later frame than the shoot
    // trigger.
    co_await engine::WaitFrames{1};
    AfterShot();
}

}  // namespace game
