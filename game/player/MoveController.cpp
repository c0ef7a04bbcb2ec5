#include "game/player/MoveController.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/ui/GameUIManager.h"
#include "game/enemies/Enemy.h"
#include "game/level/MapManager.h"
#include "game/projectiles/BulletLook.h"
#include "game/player/Selecitem.h"
#include "game/player/SkinController.h"
#include "game/projectiles/ExplodingProjectile.h"
#include "game/projectiles/ExplodingProjectileExplosion2.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<MoveController>("MoveController")
                            .Field("gunScope", &MoveController::gunScope)
                            .Field("changeGunFx", &MoveController::changeGunFx)
                            .Field("HpBg", &MoveController::HpBg)
                            .Field("NoAmmun", &MoveController::NoAmmun)
                            .Field("reviveFx", &MoveController::reviveFx)
                            .Field("reviveTime", &MoveController::reviveTime)
                            .Field("cameraDistance", &MoveController::cameraDistance)
                            .Field("moveSpeed", &MoveController::moveSpeed)
                            .Field("rayDistance", &MoveController::rayDistance)
                            .Field("firePoints", &MoveController::firePoints)
                            .Method("Init", &MoveController::Init)
                            .Method("SetMouseDownMeg", &MoveController::SetMouseDownMeg)
                            .Method("SetMouseUpMeg", &MoveController::SetMouseUpMeg)
                            .Method("ReSelf", &MoveController::ReSelf)
                            .Method("Hit", &MoveController::Hit)
                            .Method("InitPro", &MoveController::InitPro)
                            .Method("ShowNoAmmun", &MoveController::ShowNoAmmun)
                            .Method("ChangeBulletOver", &MoveController::ChangeBulletOver)
                            .Method("PlayerChangeBullet", &MoveController::PlayerChangeBullet);

constexpr float kBarWidth = 1.4f, kBarHeight = 0.24f;
const char* const kDeathTriggers[] = {"Death1", "Death2"};

void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// Zero for a vector too short to have a direction.
glm::vec3 Normalized(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0);
}

// Spherical interpolation of two vectors: the direction turns, the length eases.
glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    t = Clamp01(t);
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    const glm::vec3 na = a / la, nb = b / lb;
    const float cosine = glm::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    glm::vec3 dir;
    if (angle < 1e-4f) {
        dir = Normalized(Lerp(na, nb, t));
    } else if (angle > 3.14159f - 1e-4f) {
        glm::vec3 axis = glm::cross(na, glm::vec3(0, 1, 0));
        if (glm::length(axis) < 1e-4f) axis = glm::cross(na, glm::vec3(1, 0, 0));
        dir = glm::angleAxis(angle * t, glm::normalize(axis)) * na;
    } else {
        const float s = std::sin(angle);
        dir = na * (std::sin((1 - t) * angle) / s) + nb * (std::sin(t * angle) / s);
    }
    return dir * Lerp(la, lb, t);
}

// The angle in degrees between two flat vectors, 0 when either is zero.
float Angle2(glm::vec2 a, glm::vec2 b) {
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0;
    return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)));
}

void SetBarWidth(engine::GameObject* bar, float fraction) {
    if (!bar) return;
    if (auto* sprite = bar->GetComponent<engine::SpriteRenderer>()) sprite->size = {kBarWidth * fraction, kBarHeight};
}

void SetNumber(engine::GameObject* bar, float value, bool asInteger) {
    engine::GameObject* num = bar ? bar->Find("HpNum") : nullptr;
    auto* text = num ? num->GetComponent<engine::TextMesh>() : nullptr;
    if (!text) return;
    char buffer[32];
    std::to_chars_result r = asInteger ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<int>(value))
                                       : std::to_chars(buffer, buffer + sizeof buffer, value);
    text->text.assign(buffer, r.ptr);  // reuses the text's storage
}

void PlayFrom(engine::GameObject* o, const char* state) {
    if (!o) return;
    if (auto* a = o->GetComponent<engine::Animator>()) a->Play(state, 0, 0.0f);
}

// Names the projectile after its pool key; a pooled one already has it, so steady firing
// makes no new strings.
void Rename(engine::GameObject& o, std::string_view name) {
    if (o.name() != name) o.SetName(std::string(name));
}

Selecitem* TagOf(engine::GameObject* enemy) {
    Enemy* e = enemy ? enemy->GetComponent<Enemy>() : nullptr;
    engine::GameObject* tag = e ? e->aimTag.get() : nullptr;
    return tag ? tag->GetComponent<Selecitem>() : nullptr;
}

void ShowTag(engine::GameObject* enemy, bool shown) {
    Enemy* e = enemy ? enemy->GetComponent<Enemy>() : nullptr;
    if (e) Show(e->aimTag.get(), shown);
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

engine::RigidBody* MoveController::body() const { return GetComponent<engine::RigidBody>(); }
engine::Animator* MoveController::anim() const { return anim_.get(); }
engine::Animator* MoveController::firePointAnim() const { return firePointAnim_.get(); }
SkinController* MoveController::skin() const { return GetComponent<SkinController>(); }

GunType MoveController::GunInHand() const {
    // An unknown name counts as a gun the character cannot fire.
    return GunTypeFromName(GameData::GetInstance().UseGunName()).value_or(GunType::EnemyGrenadeDefault);
}

void MoveController::OnCreate() {
    if (engine::PhysicsWorld* physics = world().physics()) physics->SetGravity({0, -25, 0});
    firePointAnim_ = GetComponent<engine::Animator>();
    if (engine::GameObject* model = gameObject().Find("Model")) anim_ = model->GetComponent<engine::Animator>();
}

void MoveController::OnFirstFrame() {
    engine::GameObject* cam = world().FindWithTag("MainCamera");
    camera = cam;
    camDist = cameraDistance;
    setCameraAngle = {35, 0, 0};
    if (cam) {
        const glm::vec3 p = transform().position();
        cam->transform().SetPosition(glm::vec3(p.x, 5, p.z) - cam->transform().forward() * camDist);
    }
    SetGun(true, 0);
    InitPro();
}

// ---- set-up, joystick, walls ----

void MoveController::Init(int) {
    if (engine::RigidBody* rigid = body()) {
        rigid->SetUseGravity(false);
        rigid->SetVelocity(glm::vec3(0));
    }
    transform().SetPosition(glm::vec3(0));
    transform().SetEulerAngles(glm::vec3(0));
    isCollidion = false;
    WallCollision = 0;
    // The ramp count goes with the speed it sets: a ramp of the torn-down mini level must not
    // keep the ramp speed on him in the next one.
    SlocpCollision = 0;
    move = false;
    beforeaim = nullptr;
    moveSpeed = 100;
    GameManager& manager = GameManager::GetInstance();
    if (manager.returnState == ReturnState::ReturnNextScene) {
        // Moving on by lift, the character stays hidden until the start lift of the next mini
        // level has carried its copy in; gun, magazine and hit points carry over.
        Show(gameObject().Find("Model"), false);
        Show(HpBg.get(), false);
    } else {
        GameData& data = GameData::GetInstance();
        const std::string slot0 = data.GetUseGunIndex(0);
        data.SetUseGunName(slot0);
        if (std::optional<GunType> type = GunTypeFromName(slot0))
            manager.ChangePlayerAnimatorController(static_cast<int>(*type));
        Show(HpBg.get(), true);
        Show(gameObject().Find("Model"), true);
        if (engine::Animator* a = anim()) {
            a->Play("Idle");
            a->SetBool("Move", false);
            a->SetBool("Run", false);
            a->SetBool("Surprised", false);
        }
        SetGun(true, 0);
        InitPro();
    }
    if (SkinController* s = skin()) {
        s->SetBody();
        s->SetHead();
    }
}

void MoveController::SetMouseDownMeg() {
    if (playerPro.isDeath) return;
    move = true;
    clickPos = world().input().pointerPosition;
}

void MoveController::SetMouseUpMeg() {
    move = false;
    // The knob goes back to its rest point (0, -570) on the canvas and the base hides.
    if (GameUIManager* screen = GameUIManager::instance) screen->ResetBan();
}

bool MoveController::Probe(const glm::vec3& axis) {
    engine::PhysicsWorld* physics = world().physics();
    engine::GameObject* ray = gameObject().Find("Ray");
    if (!physics) return false;
    const glm::vec3 from = ray ? ray->transform().position() : transform().position();
    hitInfo = {};
    return physics->Linecast(from, from + axis * rayDistance, hitInfo,
                             engine::LayerBit(engine::Layer::Wall) | engine::LayerBit(engine::Layer::AirWall));
}

bool MoveController::PayForward() { return Probe({0, 0, 1}); }
bool MoveController::PayBack() { return Probe({0, 0, -1}); }
bool MoveController::PayLeft() { return Probe({-1, 0, 0}); }
bool MoveController::PayRight() { return Probe({1, 0, 0}); }

// Walls and ramps are counted by the layer they were on when the contact began, which the end
// reports too: a wall or ramp destroyed under him (a mini level torn down) still counts down.
void MoveController::OnContactBegin(const engine::Contact& contact) {
    const int layer = contact.otherLayer;
    if (layer == engine::Layer::Wall || layer == engine::Layer::AirWall) {
        collisionPoint = contact.point - transform().position();
        WallCollision += 1;
        isCollidion = true;
    } else if (layer == engine::Layer::Slope) {
        moveSpeed = 130;
        SlocpCollision += 1;
    }
}

void MoveController::OnContactEnd(const engine::Contact& contact) {
    const int layer = contact.otherLayer;
    if (layer == engine::Layer::Wall || layer == engine::Layer::AirWall) {
        WallCollision -= 1;
        if (WallCollision <= 0) {
            WallCollision = 0;
            isCollidion = false;
        }
        if (engine::GameObject* ray = gameObject().Find("Ray")) ray->transform().SetLocalEulerAngles(glm::vec3(0));
    } else if (layer == engine::Layer::Slope) {
        SlocpCollision -= 1;
        if (SlocpCollision <= 0) {
            SlocpCollision = 0;
            moveSpeed = 100;
        }
    }
}

// ---- the physics step ----

void MoveController::OnStep() {
    const float t = world().time().deltaTime;
    StepCamera(t);
    GameManager& manager = GameManager::GetInstance();
    if (manager.gameState != GameState::Start && manager.gameState != GameState::Ready) return;
    if (manager.gameState == GameState::Start) {
        if (playerPro.BeforHp > playerPro.Hp) playerPro.BeforHp -= t * static_cast<float>(playerPro.DisHp);
        else playerPro.BeforHp = playerPro.Hp;
        SetHpBg();
        if (hit) {
            hitTime += t;
            if (hitTime >= 0.1f) {
                hitTime = 0;
                hit = false;
                if (SkinController* s = skin()) s->ChangeSkinMetarials(0);
            }
        }
        if (isShoot) {
            shootTime += t;
            if (shootTime > gun.ShootSpeed) {
                shootTime = 0;
                isShoot = false;
                if (engine::Animator* a = anim()) a->SetBool("Surprised", false);
            }
        }
        if (!isShoot && !changeBullet) GetEnemy();
    }
    if (move) StepMove(t);
    else StepFire();
}

void MoveController::StepCamera(float t) {
    engine::GameObject* cam = camera.get();
    if (!cam) return;
    engine::Transform& camT = cam->transform();
    const glm::vec3 camPos = camT.position();
    if (engine::GameObject* bar = HpBg.get()) bar->transform().LookAt(camPos);
    if (engine::GameObject* sign = NoAmmun.get()) {
        sign->transform().LookAt(camPos);
        const glm::vec3 e = sign->transform().eulerAngles();
        sign->transform().SetEulerAngles({-e.x, e.y + 180, e.z});
    }
    camDist = Lerp(camDist, cameraDistance * ((transform().localScale().x - 1) * 0.75f + 1), t);
    const glm::vec3 self = transform().position();
    glm::vec3 focus = self;
    float speed = 5;
    if (engine::GameObject* target = aim.get(); target && !move) {
        focus = self + (target->transform().position() - self) / 2.0f;
        speed = 1;
    }
    focus.x = glm::clamp(focus.x, -10.0f, 10.0f);
    if (focus.z <= 0) focus.z = 0;
    focus.y = 4;
    camT.SetPosition(Lerp(camPos, focus - camT.forward() * camDist, speed * t));
    camT.SetEulerAngles(Slerp(camT.eulerAngles(), setCameraAngle, speed * t));
}

void MoveController::StepMove(float t) {
    GameManager& manager = GameManager::GetInstance();
    if (manager.gameState == GameState::Ready) manager.gameState = GameState::Start;
    // The deflection is measured in screen widths on both axes.
    const float width = GameUIManager::instance ? GameUIManager::instance->screenSize.x : 1080.0f;
    const glm::vec2 pointer = world().input().pointerPosition;
    const glm::vec3 d((pointer.x - clickPos.x) / width, 0, (pointer.y - clickPos.y) / width);
    engine::Animator* a = anim();
    if (a) {
        if (d == glm::vec3(0)) {
            a->SetBool("Move", false);
            a->SetBool("Run", false);
        } else {
            a->SetBool("Surprised", false);
            a->SetBool("Move", true);
        }
    }
    if (GameUIManager* screen = GameUIManager::instance) screen->ChangeBan(clickPos, pointer);
    const glm::vec3 dir = Normalized(d);
    engine::RigidBody* rigid = body();
    if (rigid) {
        if (isCollidion) {
            glm::vec3 v = dir * moveSpeed / 100.0f * 1.3f * 5.0f;
            const bool forwardBack = d.z < 0 ? PayBack() : (d.z > 0 ? PayForward() : false);
            const bool leftRight = d.x < 0 ? PayLeft() : (d.x > 0 ? PayRight() : false);
            if (forwardBack) v.z = 0;
            if (leftRight) v.x = 0;
            if (!forwardBack && !leftRight) {
                // No wall straight along the push: slide along the one touched.
                collisionPoint.y = 0;
                collisionPoint = Normalized(collisionPoint);
                if (Angle2({collisionPoint.x, collisionPoint.z}, {dir.x, dir.z}) < 90)
                    v = Normalized({dir.x - collisionPoint.x, 0, dir.z - collisionPoint.z}) * moveSpeed / 100.0f * 5.0f;
            }
            rigid->SetVelocity(v);
        } else {
            rigid->AddForce(dir * moveSpeed * 5.0f, engine::ForceMode::Force);
        }
        if (a && glm::length(rigid->velocity()) > 2) a->SetBool("Run", true);
    }
    const glm::vec3 facing = Lerp(transform().forward(), dir, t * 10);
    if (glm::length(facing) > 1e-5f) transform().LookAt(transform().position() + facing);
}

void MoveController::StepFire() {
    if (engine::Animator* a = anim()) {
        a->SetBool("Run", false);
        a->SetBool("Move", false);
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
    if (bulletNum <= 0) {
        StartReload();
        ShowNoAmmun();
        const int sound = EmptyMagazineSound(GunInHand());
        if (sound >= 0) SoundManager::GetInstance().PlaySound(sound, 1.0f);
    }
}

void MoveController::StartReload() {
    changeBullet = true;
    if (engine::Animator* a = anim()) {
        a->SetBool("Surprised", true);
        a->SetTrigger("Reload");
    }
    if (GameUIManager* screen = GameUIManager::instance) screen->SetGunMsg(bulletNum, true);
}

// ---- the gun ----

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
    if (engine::GameObject* ring = gunScope.get())
        ring->transform().SetLocalScale(glm::vec3(1) * (static_cast<float>(gun.Scope) / 2.0f));
    if (StartSet) {
        bulletNum = gun.BulletNum;
    } else {
        if (engine::GameObject* fx = changeGunFx.get()) {
            fx->transform().SetLocalScale(glm::vec3(1) * static_cast<float>(gun.Scope));
            Show(fx->Find("RootNode"), true);
            PlayFrom(fx, "FX_Switch_Weap_01");
        }
        bulletNum = Bnum;
    }
    gunAtk = name.empty() ? 0 : GameData::GetInstance().GunAttack(name, gun.Atk);
}

bool MoveController::ClearShot(const glm::vec3& enemyPosition, float range, engine::RaycastHit& hit) const {
    return ClearShotFrom(transform().position(), enemyPosition, range, hit);
}

bool MoveController::ClearShotFrom(const glm::vec3& feet, const glm::vec3& enemyPosition, float range,
                                   engine::RaycastHit& hit) const {
    hit = {};
    engine::PhysicsWorld* physics = world().physics();
    if (!physics) return false;
    const glm::vec3 eye = feet + glm::vec3(0, 0.7f, 0);
    const glm::vec3 dir = Normalized(enemyPosition + glm::vec3(0, 0.7f, 0) - eye);
    if (!physics->Raycast(eye, dir, range, hit, kSightMask, &gameObject())) return false;
    engine::GameObject* seen = hit.object.get();
    return seen && seen->GetComponentInParent<Enemy>();  // any enemy counts as a clear line
}

void MoveController::GetEnemy() {
    aim = nullptr;
    float r = static_cast<float>(gun.Scope);
    float n = 100;
    size_t nearest = 0;
    const std::vector<engine::ObjectRef>& enemies = GameManager::GetInstance().EnemyList;
    const glm::vec3 self = transform().position();
    const bool throughWalls = GameData::GetInstance().UseGunName() == "GrenadeDefault";
    for (size_t i = 0; i < enemies.size(); ++i) {
        engine::GameObject* o = enemies[i].get();
        Enemy* e = o ? o->GetComponent<Enemy>() : nullptr;
        if (!e || e->IsDeath()) continue;
        const glm::vec3 pos = o->transform().position();
        const float d = glm::distance(self, pos);
        if (n > d) {
            nearest = i;
            n = d;
        }
        if (!(r > d)) continue;
        if (!throughWalls && !ClearShot(pos, r, objhit)) continue;
        r = d;
        aim = o;
    }
    if (n == 100) {
        ShowTag(beforeaim.get(), false);
        return;
    }
    if (!aim) {
        engine::GameObject* near = enemies[nearest].get();
        if (!(beforeaim == near)) {
            ShowTag(beforeaim.get(), false);
            beforeaim = near;
            ShowTag(near, true);
        }
        if (Selecitem* tag = TagOf(beforeaim.get())) tag->SetNoCanShoot();
        return;
    }
    GameData& data = GameData::GetInstance();
    if (data.NewGame() == 0 && data.MiniLevelNum() == 0 && MapManager::instance) {
        if (engine::GameObject* level = MapManager::instance->levelModel.get()) {
            Show(level->Find("01"), false);
            Show(level->Find("02"), true);
        }
    }
    if (!(beforeaim == aim)) {
        ShowTag(beforeaim.get(), false);
        beforeaim = aim;
        ShowTag(aim.get(), true);
    }
    if (Selecitem* tag = TagOf(beforeaim.get())) tag->SetCanShoot();
}

void MoveController::FireBullet(GunType type, engine::Transform& point, const glm::vec3& euler, float speedMin,
                                float speedMax, const char* name) {
    MapManager* map = MapManager::instance;
    engine::GameObject* bullet = map ? map->GetBullet(type, point.position(), euler) : nullptr;
    if (!bullet) return;
    bullet->SetLayer(engine::Layer::PlayerBullet);
    PaintBulletForSide(*bullet, BulletMaster::Player);
    Rename(*bullet, name);
    if (auto* rigid = bullet->GetComponent<engine::RigidBody>())
        rigid->SetVelocity(bullet->transform().forward() * world().random().Range(speedMin, speedMax));
    if (auto* projectile = bullet->GetComponent<ExplodingProjectile>())
        projectile->Init(gunAtk + headAtk, BulletMaster::Player);
}

void MoveController::GunShoot(const glm::vec3& targ) {
    if (engine::Animator* recoil = firePointAnim()) recoil->SetTrigger("recoil_trigger");
    isShoot = true;
    if (engine::Animator* a = anim()) {
        a->SetBool("Surprised", true);
        a->SetTrigger("Shoot");
    }
    const glm::vec3 self = transform().position();
    if (glm::length(glm::vec2(targ.x - self.x, targ.z - self.z)) > 1e-5f) transform().LookAt({targ.x, self.y, targ.z});
    engine::GameObject* point0 = firePoints.empty() ? nullptr : firePoints[0].get();
    if (point0 && point0->parent()) point0->parent()->transform().LookAt({targ.x, targ.y + 0.7f, targ.z});

    const GunType type = GunInHand();
    if (!IsCharacterGun(type) || !point0) return;  // the enemies' guns fire nothing in these hands
    MapManager* map = MapManager::instance;
    SoundManager& sound = SoundManager::GetInstance();
    engine::Random& random = world().random();
    auto nextPoint = [this]() -> engine::GameObject* {
        if (firePointIndex < 0 || firePointIndex >= static_cast<int>(firePoints.size())) firePointIndex = 0;
        engine::GameObject* p = firePoints[static_cast<size_t>(firePointIndex)].get();
        firePointIndex = firePointIndex + 1 >= static_cast<int>(firePoints.size()) ? 0 : firePointIndex + 1;
        return p;
    };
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
                grenade->SetLayer(engine::Layer::PlayerGrenade);
                Rename(*grenade, "GrenadeDefault");
                const glm::vec3 w = targ - self;
                const glm::vec3 launch(w.x, 2.5f, w.z);
                if (auto* rigid = grenade->GetComponent<engine::RigidBody>()) {
                    rigid->AddForce({0, 980, 0});
                    rigid->SetVelocity(launch);
                }
                if (auto* projectile = grenade->GetComponent<ExplodingProjectileExplosion2>()) {
                    projectile->Init(gunAtk + headAtk, BulletMaster::Player);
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
    PlayFrom(sign, "NoAmmun");
}

void MoveController::ChangeBulletOver(int bullet) {
    bulletNum = bullet;
    changeBulletTime = 0;
    changeBullet = false;
    if (engine::Animator* a = anim()) a->SetBool("Surprised", false);
}

void MoveController::PlayerChangeBullet() {
    changeBullet = true;
    if (engine::Animator* a = anim()) {
        a->SetBool("Surprised", true);
        a->SetTrigger("Reload");
    }
}

// ---- hit points, death, revival ----

void MoveController::InitPro() {
    GameManager& manager = GameManager::GetInstance();
    GameData& data = GameData::GetInstance();
    auto bonus = [](const SkinTable& table, const std::string& key) {
        auto it = table.find(key);
        return it == table.end() ? 0 : it->second.AddHp;
    };
    const float h = 1000.0f + static_cast<float>(bonus(manager.allBodyData, BodyRowKey(data.BodyIndex())));
    headAtk = bonus(manager.allHeadData, HeadRowKey(data.HeadIndex()));
    playerPro.DisHp = 0;
    playerPro.Hp = playerPro.MaxHp = playerPro.BeforHp = h;
    playerPro.isDeath = false;
    if (engine::GameObject* bar = HpBg.get()) {
        SetBarWidth(bar->Find("HpBg"), 1);
        SetBarWidth(bar->Find("xuetiao2"), 1);
        SetNumber(bar, h, true);
    }
}

void MoveController::SetHpBg() {
    engine::GameObject* bar = HpBg.get();
    if (!bar || playerPro.MaxHp <= 0) return;
    SetBarWidth(bar->Find("xuetiao2"), playerPro.Hp / playerPro.MaxHp);
    SetBarWidth(bar->Find("HpBg"), playerPro.BeforHp / playerPro.MaxHp);
    SetNumber(bar, playerPro.Hp, false);
}

void MoveController::Hit(int atk) {
    GameManager& manager = GameManager::GetInstance();
    if (manager.gameState == GameState::End || playerPro.isDeath || revive) return;
    hitTime = 0;
    hit = true;
    if (SkinController* s = skin()) s->ChangeSkinMetarials(1);
    playerPro.BeforHp = playerPro.Hp;
    playerPro.Hp -= static_cast<float>(atk);
    playerPro.DisHp += atk;
    if (playerPro.Hp <= 0) {
        if (SkinController* s = skin()) s->ChangeSkinMetarials(0);
        manager.gameState = GameState::End;
        MapManager::GetInstance().SetOver();
        if (engine::Animator* a = anim()) a->SetTrigger(kDeathTriggers[world().random().Range(1, 3) - 1]);
        playerPro.Hp = 0;
        playerPro.isDeath = true;
        GameManager::GetInstance().deathsThisRun += 1;
        StartSequence(DeathTime());
    }
    SetHpBg();
}

engine::Sequence MoveController::DeathTime() {
    world().time().timeScale = 0.1f;
    co_await engine::WaitSeconds{0.25};  // 2.5 s of real time at a tenth of the speed
    world().time().timeScale = 1.0f;
    UIManager::GetInstance().OpenFailView();
}

void MoveController::ReSelf() {
    GameManager::GetInstance().revivalsThisRun += 1;
    revive = true;
    if (engine::RigidBody* rigid = body()) rigid->SetVelocity(glm::vec3(0));
    isCollidion = false;
    WallCollision = 0;
    move = false;
    if (engine::GameObject* fx = reviveFx.get()) {
        fx->SetActive(true);
        if (auto* particles = fx->GetComponent<engine::ParticleSystem>()) particles->Play();
        PlayFrom(fx->Find("FX_Shield"), "FX_Shield_01");
    }
    SetGun(true, 0);
    InitPro();
    if (engine::Animator* a = anim()) {
        a->Play("Idle");
        a->SetBool("Move", false);
        a->SetBool("Run", false);
        a->SetBool("Surprised", false);
    }
}

void MoveController::OnFrame() {
    if (!revive) return;
    reviveTime -= world().time().deltaTime;
    if (reviveTime <= 0) {
        reviveTime = 4;
        revive = false;
        Show(reviveFx.get(), false);
    }
}

}  // namespace game
