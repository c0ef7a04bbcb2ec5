/*
 * Runs a mini level from its building to its teardown and lends out the pooled objects used in
 * play. CreateLevelScene loads the map, sets up its navigation and enemies and starts the arrival
 * ride; MapGameSuccess opens the end lift, and DestoryLevelScene takes the map down again. The Get
 * methods share TakeOrCopy, which reuses an object from a pool or copies a template, and
 * RecyclingProp sends back what is still active. Pausing, failing and leaving go through the enemy
 * list, the game manager's return state and the UI.
 */
#include "game/level/MapManager.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/TableLoading.h"
#include "game/enemies/Enemy.h"
#include "game/level/LevelNames.h"
#include "game/level/LevelNavigation.h"
#include "game/level/LiftStandIn.h"
#include "game/level/MapEndAnimator.h"
#include "game/level/MapStart.h"
#include "game/level/PoolReturnTimer.h"
#include "game/level/MoneyProp.h"
#include "game/player/MoveController.h"
#include "game/projectiles/ProjectileFlight.h"
#include "game/ui/UIManager.h"
#include "game/level/LiftNames.h"

namespace game {

MapManager* MapManager::instance = nullptr;

namespace {
const bool registered = engine::RegisterComponent<MapManager>("MapManager")
                            .Field("propFxModel", &MapManager::propFxModel)
                            .Field("moneyModel", &MapManager::moneyModel)
                            .Field("enemy", &MapManager::enemy)
                            .Field("AssaultRiflebulletFire", &MapManager::AssaultRiflebulletFire)
                            .Field("SniperRiflebullet", &MapManager::SniperRiflebullet)
                            .Field("HuntingRiflebullet", &MapManager::HuntingRiflebullet)
                            .Field("Grenade", &MapManager::Grenade)
                            .Field("MiniGunbullet", &MapManager::MiniGunbullet)
                            .Field("EnemyGrenade", &MapManager::EnemyGrenade)
                            .Field("AssaultRiflebulletFireFx", &MapManager::AssaultRiflebulletFireFx)
                            .Field("SniperRiflebulletFireFx", &MapManager::SniperRiflebulletFireFx)
                            .Field("HuntingRiflebulletFireFx", &MapManager::HuntingRiflebulletFireFx)
                            .Field("MiniGunbulletFireFx", &MapManager::MiniGunbulletFireFx)
                            .Field("bulletImpact", &MapManager::bulletImpact)
                            .Field("propParent", &MapManager::propParent)
                            .Field("bulletParent", &MapManager::bulletParent)
                            .Method("CreateLevelScene", &MapManager::CreateLevelScene)
                            .Method("DestoryLevelScene", &MapManager::DestoryLevelScene)
                            .Method("MapGameSuccess", &MapManager::MapGameSuccess)
                            .Method("SetPause", &MapManager::SetPause)
                            .Method("SetContinue", &MapManager::SetContinue)
                            .Method("SetOver", &MapManager::SetOver)
                            .Method("Reself", &MapManager::Reself)
                            .Method("Return", &MapManager::Return)
                            .Method("NoReSelfReturn", &MapManager::NoReSelfReturn)
                            .Method("Success", &MapManager::Success)
                            .Method("RecyclingProp", &MapManager::RecyclingProp);

// Enemies are found by their component, so an object in the list without one is passed over.
void PauseEnemy(engine::GameObject& o) {
    if (auto* e = o.GetComponent<Enemy>()) e->Pause();
}
void UnPauseEnemy(engine::GameObject& o) {
    if (auto* e = o.GetComponent<Enemy>()) e->UnPause();
}
}  // namespace

MapManager& MapManager::GetInstance() {
    // This counts on AddComponent running OnCreate at once, because that is what sets the
    // `instance` returned below. A manager made this way has not been given its templates by
    // content, so its Gets have nothing to copy from until they are set.
    if (!instance) engine::World::Current().CreateObject("MapManager").AddComponent<MapManager>();
    return *instance;
}

void MapManager::OnCreate() {
    instance = this;
    // The table is loaded here and not in OnFirstFrame, because CreateLevelScene, which runs
    // there, already looks up its record.
    LoadTableOrQuit("LevelData", allLevelData, ParseLevelTable);
}

void MapManager::OnFirstFrame() { CreateLevelScene(); }

void MapManager::OnDestroyed() {
    // Only the current manager clears the pointer: an older one destroyed after its successor was
    // created must not take the new one away.
    if (instance == this) instance = nullptr;
}

const LevelData& MapManager::LevelRecord(int levelNum) const {
    const auto row = allLevelData.find(LevelRowKey(levelNum));
    if (row != allLevelData.end()) return row->second;
    // Only a table that failed to load lacks a row the game forms. Stop the game, and hand the
    // callers a level of no mini levels until it stops: nothing is built, cleared or won.
    static const LevelData kNoLevel{};
    engine::World::Current().RequestQuit(
        1, "the level table \"LevelData\" has no row \"" + LevelRowKey(levelNum) + "\" for level " +
               std::to_string(levelNum));
    // RequestQuit returns and the game runs on for a while, so the callers still need something
    // valid to refer to; the static record outlives this call.
    return kNoLevel;
}

std::string MapManager::LevelTemplatePath(int levelNum, int miniLevelNum) {
    // Level 3 with mini level 1 gives "LevelScene/Level3_1". Mini levels count from 0, so the
    // first map of that level is "LevelScene/Level3_0". LevelNavBakePath derives the bake's name
    // from this path, so a change of the pattern moves the bakes too.
    return "LevelScene/Level" + std::to_string(levelNum) + "_" + std::to_string(miniLevelNum);
}

// Does not remove a mini level that is already there: DestoryLevelScene has to run first, or
// `levelModel` is overwritten and the old map stays in the world with nothing here pointing to it.
void MapManager::CreateLevelScene() {
    engine::World& world = engine::World::Current();
    const int levelNum = GameManager::levelNum;
    const int miniLevelNum = GameData::GetInstance().MiniLevelNum();
    const LevelData& record = LevelRecord(levelNum);
    if (record.MiniLevel.empty()) return;  // no record: the game is stopping
    const std::string templatePath = LevelTemplatePath(levelNum, miniLevelNum);
    auto levelTemplate = world.resources().LoadTemplate(templatePath);
    if (!levelTemplate) {
        // A map that does not load leaves no mini level at all (never a half-built one); the
        // content check catches this before a release, so a player would only meet it with
        // damaged content files.
        world.RequestQuit(1, "cannot build the mini level: " + levelTemplate.error());
        return;
    }
    engine::GameObject* model = world.Instantiate(**levelTemplate, nullptr);
    model->SetParent(&gameObject(), true);
    levelModel = model;
    // Takes the boxes from the copy just placed in the world. The returned source is not looked
    // at: a map without a mesh is still played, and a failed build has been reported on stderr.
    UseLevelNavigation(world, *model, templatePath);
    engine::GameObject* parent = model->Find(level_names::kEnemyParent);
    // GetEnemy puts its enemies under this object, so it has to be set before any are asked for.
    // It becomes null when the map has no such object.
    enemyParent = parent;
    // The last mini level has no way on, so it gets no end lift: with 5 mini levels, numbers 0 to
    // 3 look for one and 4 leaves `end` null. The cast keeps the comparison signed.
    end = miniLevelNum < static_cast<int>(record.MiniLevel.size()) - 1 ? model->Find(level_names::kEndLift) : nullptr;
    if (parent) GameManager::GetInstance().SetLevelEnemyNum(*parent);
    WarmUpForPlay(*model);
    // Mini level 0 is entered without a ride; the later ones begin with the start lift bringing
    // the character in.
    if (miniLevelNum > 0) {
        engine::GameObject* start = model->Find(level_names::kStartLift);
        if (auto* lift = start ? start->GetComponentInChildren<MapStart>() : nullptr) lift->Follow();
    }
}

void MapManager::DestoryLevelScene() {
    lift_stand_in::StepOff();  // the stand-in outlives the lift it rode
    engine::World::Current().Destroy(levelModel.get());
    levelModel = nullptr;
    end = nullptr;
}

void MapManager::MapGameSuccess() {
    // In the last mini level there is no lift, and clearing it comes down to the sound below.
    engine::GameObject* lift = end.get();
    if (lift) {
        // This box is the door that LevelNavBoxes leaves out of the mesh. Switching it off lets
        // the character walk in and reach the trigger of MapEnd.
        if (auto* blocker = lift->GetComponent<engine::BoxCollider>()) blocker->SetEnabled(false);
        if (engine::GameObject* cabin = lift->Find(lift_names::kEndCabin)) {
            if (auto* anim = cabin->GetComponent<engine::Animator>()) anim->SetBool(lift_names::kGameEnd, true);
            if (auto* lights = cabin->GetComponent<MapEndAnimator>()) lights->Open();
        }
    }
    SoundManager::GetInstance().PlaySound(SoundType::MissionComplete, 1.0f);
}

// The list holds references and not owners: an enemy destroyed since then reads as null and is
// skipped.
void MapManager::ForEachEnemy(void (*fn)(engine::GameObject&)) {
    // Dead enemies too: their own Pause and UnPause cope with that.
    for (engine::ObjectRef& ref : GameManager::GetInstance().EnemyList)
        if (engine::GameObject* o = ref.get()) fn(*o);
}

void MapManager::SetPause() {
    // Time stops for the whole world, and the enemies are paused one by one on top of that.
    // SetContinue undoes both, so a step added here needs its counterpart there.
    engine::World::Current().time().timeScale = 0.0f;
    ForEachEnemy(PauseEnemy);
    UIManager::GetInstance().OpenPauseView();
}

void MapManager::SetContinue() {
    engine::World::Current().time().timeScale = 1.0f;
    ForEachEnemy(UnPauseEnemy);
    UIManager::GetInstance().HidePauseView();
}

// Unlike SetPause, this leaves the time scale alone: the enemies stand still while the world's
// clock runs on. Reself is the way back.
void MapManager::SetOver() {
    ForEachEnemy(PauseEnemy);
    UIManager::GetInstance().HideGameView();
}

// Undoes SetOver: the character is restored before the enemies are let loose again, and the views
// are swapped last.
void MapManager::Reself() {
    if (engine::GameObject* player = GameManager::GetInstance().Player.get())
        if (auto* move = player->GetComponent<MoveController>()) move->ReSelf();
    ForEachEnemy(UnPauseEnemy);
    UIManager::GetInstance().HideFailView();
    UIManager::GetInstance().OpenGameView();
}

void MapManager::Return() {
    // Return, NoReSelfReturn and Success differ only in the state they leave for the game manager.
    // It is set before the view opens, so that it is there for whatever the transition goes on to
    // do.
    GameManager::GetInstance().returnState = ReturnState::ReturnStart;
    UIManager::GetInstance().OpenSkipAnimationView();
}

void MapManager::NoReSelfReturn() {
    GameManager::GetInstance().returnState = ReturnState::NoReSelf;
    UIManager::GetInstance().OpenSkipAnimationView();
}

void MapManager::Success() {
    GameManager::GetInstance().returnState = ReturnState::Success;
    UIManager::GetInstance().OpenSkipAnimationView();
}

// --- pools ---

// `beforeShow` runs on a pooled object before it is activated, and on a new copy right after
// it is made (a copy is shown inside Instantiate).
engine::GameObject* MapManager::TakeOrCopy(KeyedPool& pool, std::string_view key, const engine::TemplateRef& source,
                                           engine::GameObject* parent, void (*beforeShow)(engine::GameObject&)) {
    // A pooled object is used before the template is looked at, so a key with objects at rest
    // works even when its template is missing.
    if (engine::GameObject* pooled = pool.Take(key)) {
        if (beforeShow) beforeShow(*pooled);
        pooled->SetActive(true);
        pooled->SetParent(parent, true);
        return pooled;
    }
    if (!source) {
        // A string_view need not end in a zero byte, so the key is printed with its length. The
        // null returned below is passed on by each Get, and their callers have to expect it.
        std::fprintf(stderr, "pool \"%.*s\": no template to copy (%s)\n", static_cast<int>(key.size()), key.data(),
                     source.path.c_str());
        return nullptr;
    }
    engine::GameObject* copy = engine::World::Current().Instantiate(*source.get(), parent);
    if (beforeShow) beforeShow(*copy);
    return copy;
}

engine::GameObject* MapManager::GetFx(std::string_view perfabName, const glm::vec3& pos, const glm::vec3& angle) {
    // The template is the same whatever the name, so a new name gets its own place in the pool but
    // not its own look.
    engine::GameObject* o = TakeOrCopy(fxPool, perfabName, propFxModel, propParent.get(), nullptr);
    if (!o) return nullptr;
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalEulerAngles(angle);
    // The name doubles as the pool key, and RecyclingProp recognises effects by it: one not named
    // "Fx" is left where it is by that sweep.
    o->SetName(perfabName);
    // A reused effect has already played, so it is started again here, once it stands in its new
    // place.
    if (auto* fx = o->GetComponentInChildren<engine::ParticleSystem>()) fx->Play();
    return o;
}

engine::GameObject* MapManager::GetProp(std::string_view perfabName, const glm::vec3& pos, const glm::vec3& angle) {
    engine::GameObject* o = TakeOrCopy(moneyPool, perfabName, moneyModel, propParent.get(), nullptr);
    if (!o) return nullptr;
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalEulerAngles(angle);
    // RecyclingProp collects coins under the name "money"; one taken under another name is not
    // swept up at the end of a mini level.
    o->SetName(perfabName);
    if (auto* coin = o->GetComponent<MoneyProp>()) coin->Jump();
    return o;
}

engine::GameObject* MapManager::GetEnemy(std::string_view perfabName, const glm::vec3& pos, const glm::vec3& angle) {
    // Enemies hang under the current map and not under a parent of the manager's own, so those
    // still there at DestoryLevelScene are destroyed with it. The object's name is left as it is,
    // unlike in GetFx and GetProp.
    engine::GameObject* o = TakeOrCopy(enemyPool, perfabName, enemy, enemyParent.get(), nullptr);
    if (!o) return nullptr;
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalEulerAngles(angle);
    return o;
}

const engine::TemplateRef& MapManager::BulletTemplate(GunType type) const {
    switch (type) {
        case GunType::SniperRifleDefault: return SniperRiflebullet;
        case GunType::HuntingRifleDefault: return HuntingRiflebullet;
        case GunType::GrenadeDefault: return Grenade;
        case GunType::MiniGunDefault: return MiniGunbullet;
        case GunType::EnemyGrenadeDefault: return EnemyGrenade;
        default: return AssaultRiflebulletFire;  // pistol, assault rifle, sub-machine gun
    }
}

const engine::TemplateRef& MapManager::BulletFireTemplate(GunFireFxType type) const {
    switch (type) {
        case GunFireFxType::SniperRiflebulletFireFx: return SniperRiflebulletFireFx;
        case GunFireFxType::HuntingRiflebulletFireFx: return HuntingRiflebulletFireFx;
        case GunFireFxType::MiniGunBulletFireFx: return MiniGunbulletFireFx;
        // Any flash without a template of its own falls back to the assault rifle's, though
        // TakeOrCopy still looks it up under its own name.
        default: return AssaultRiflebulletFireFx;
    }
}

// The typed Gets look up the member's name but leave the object's name alone: the caller
// names it. Pistol, assault-rifle and sub-machine-gun bullets share one template and are all
// named "AssaultRifleDefault" by their shooters, so all three are looked up under that name:
// asked under their own names they would never be found again, every light-gun shot would
// copy a new bullet and the returned ones would pile up without end.
std::string_view MapManager::BulletPoolKey(GunType type) {
    switch (type) {
        case GunType::PistolDefault:
        case GunType::SMGDefault:
            // A pistol shot is thus looked up as an assault-rifle bullet, which matches the
            // template BulletTemplate falls back to. The two switches have to agree: giving one of
            // these guns its own bullet means changing both, or the pool would hand out the wrong
            // kind.
            return GunTypeName(GunType::AssaultRifleDefault);
        default:
            return GunTypeName(type);
    }
}

engine::GameObject* MapManager::GetBullet(GunType perfabName, const glm::vec3& pos, const glm::vec3& angle) {
    engine::GameObject* o = TakeOrCopy(bulletPool, BulletPoolKey(perfabName), BulletTemplate(perfabName), bulletParent.get(), nullptr);
    if (!o) return nullptr;
    // Bullets are placed in world space, whereas effects, coins and enemies are placed relative to
    // their parent.
    o->transform().SetPosition(pos);
    o->transform().SetEulerAngles(angle);
    return o;
}

engine::GameObject* MapManager::GetBulletFire(GunFireFxType perfabName, const glm::vec3& pos, const glm::vec3& angle) {
    engine::GameObject* o = TakeOrCopy(bulletFirePool, GunFireFxTypeName(perfabName), BulletFireTemplate(perfabName),
                                       bulletParent.get(), [](engine::GameObject& flash) {
                                           // Arming the timer on each use is what sends a reused
                                           // flash back again. The lambda captures nothing, as
                                           // TakeOrCopy takes a plain function pointer.
                                           if (auto* timer = flash.GetComponent<FxReturn>()) timer->Arm();
                                       });
    if (!o) return nullptr;
    o->transform().SetPosition(pos);
    o->transform().SetEulerAngles(angle);
    return o;
}

engine::GameObject* MapManager::GetBulletImpact(GunBulletImpactType perfabName, const glm::vec3& pos,
                                                const glm::quat& angle) {
    // The impact type is used as an index, so the order of the `bulletImpact` list in the content
    // has to follow the enum. A type beyond the list's end gets the empty reference, which
    // TakeOrCopy reports unless the pool has an object to give.
    const size_t index = static_cast<size_t>(perfabName);
    static const engine::TemplateRef none;
    const engine::TemplateRef& source = index < bulletImpact.size() ? bulletImpact[index] : none;
    engine::GameObject* o = TakeOrCopy(bulletImpactPool, GunBulletImpactTypeName(perfabName), source, bulletParent.get(),
                                       [](engine::GameObject& impact) {
                                           if (auto* timer = impact.GetComponent<ImpactReturn>()) timer->Arm();
                                       });
    if (!o) return nullptr;
    o->transform().SetPosition(pos);
    // The position is in world space but the rotation is relative to the bullet parent, so turning
    // that parent would turn the impacts too.
    o->transform().SetLocalRotation(angle);
    return o;
}

void MapManager::RecyclingProp() {
    if (engine::GameObject* parent = propParent.get()) {
        // Walking forward reaches each child only as long as PutFx and PutProp leave the object
        // under this parent; a Put that moved it away would make the loop skip the next one.
        for (size_t i = 0; i < parent->childCount(); ++i) {
            engine::GameObject* o = parent->child(i);
            // An inactive object is already at rest in its pool, and putting it back again would
            // enter it twice.
            if (!o->activeSelf()) continue;
            if (o->name() == "Fx") PutFx(*o);
            else if (o->name() == "money") PutProp(*o);
        }
    }
    // Projectiles still in flight would fly on into the next mini level. Flashes, impacts and
    // explosions under the same parent go back by their own timers. From the back: a missile
    // is destroyed, which outside a frame takes it out of the children at once.
    if (engine::GameObject* parent = bulletParent.get()) {
        // The index is unsigned, so it is tested before it is lowered: three children are visited
        // as 2, 1, 0 and an empty parent not at all. Removing a child moves only those after it,
        // which have been visited already.
        for (size_t i = parent->childCount(); i-- > 0;) {
            engine::GameObject* o = parent->child(i);
            if (o->activeSelf()) RecallProjectile(*o);
        }
    }
}

}  // namespace game
