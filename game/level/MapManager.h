#pragma once
// Builds the current mini level from its level template and tears it down, opens the end
// lift when a mini level is cleared, carries the requests that touch every enemy at once
// (pause, continue, game over, revival) and the three ways back to the start screen, and owns
// the level table and the six object pools of bullets, flashes, impacts, coins, pickup effects
// and enemies.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "game/core/DataTables.h"
#include "game/core/GunTypes.h"
#include "game/level/KeyedPool.h"
#include "game/level/LiftStandIn.h"

namespace game {

class MapManager : public engine::Component {
public:
    static MapManager& GetInstance();
    static MapManager* instance;

    LevelTable allLevelData;
    engine::ObjectRef levelModel;
    engine::ObjectRef enemyParent;
    engine::ObjectRef end;

    // Pool templates and parents (the parents live in the main scene, outside the mini level,
    // so that pooled objects outlive its teardown).
    engine::TemplateRef propFxModel;
    engine::TemplateRef moneyModel;
    engine::TemplateRef enemy;
    engine::TemplateRef AssaultRiflebulletFire;  // pistol, assault rifle and sub-machine gun
    engine::TemplateRef SniperRiflebullet;
    engine::TemplateRef HuntingRiflebullet;
    engine::TemplateRef Grenade;
    engine::TemplateRef MiniGunbullet;
    engine::TemplateRef EnemyGrenade;
    engine::TemplateRef AssaultRiflebulletFireFx;
    engine::TemplateRef SniperRiflebulletFireFx;
    engine::TemplateRef HuntingRiflebulletFireFx;
    engine::TemplateRef MiniGunbulletFireFx;
    std::vector<engine::TemplateRef> bulletImpact;  // by GunBulletImpactType value, 5 entries
    engine::ObjectRef propParent;
    engine::ObjectRef bulletParent;

    KeyedPool fxPool, moneyPool, enemyPool, bulletPool, bulletFirePool, bulletImpactPool;
    // The character's stand-ins on the arrival and departure rides, kept between rides
    // (LiftStandIn.h).
    lift_stand_in::Kept liftStandIns;

    // The record "Level" + levelNum. Every folded level number has one: the table is checked
    // when it is loaded.
    const LevelData& LevelRecord(int levelNum) const;
    static std::string LevelTemplatePath(int levelNum, int miniLevelNum);

    void CreateLevelScene();
    void DestoryLevelScene();
    engine::GameObject* GetLevelModel() const { return levelModel.get(); }
    void MapGameSuccess();

    void SetPause();
    void SetContinue();
    void SetOver();
    void Reself();
    void Return();
    void NoReSelfReturn();
    void Success();

    // The pools. Get: the oldest pooled object under the key, else a new copy of the template;
    // activated, put under the pool's parent, placed and prepared. Put: filed under the
    // object's current name and deactivated.
    engine::GameObject* GetFx(std::string_view perfabName, const glm::vec3& pos, const glm::vec3& angle);
    engine::GameObject* GetProp(std::string_view perfabName, const glm::vec3& pos, const glm::vec3& angle);
    engine::GameObject* GetEnemy(std::string_view perfabName, const glm::vec3& pos, const glm::vec3& angle);
    engine::GameObject* GetBullet(GunType perfabName, const glm::vec3& pos, const glm::vec3& angle);
    engine::GameObject* GetBulletFire(GunFireFxType perfabName, const glm::vec3& pos, const glm::vec3& angle);
    engine::GameObject* GetBulletImpact(GunBulletImpactType perfabName, const glm::vec3& pos, const glm::quat& angle);
    engine::GameObject& PutFx(engine::GameObject& o) { return fxPool.Put(o); }
    engine::GameObject& PutProp(engine::GameObject& o) { return moneyPool.Put(o); }
    engine::GameObject& PutEnemy(engine::GameObject& o) { return enemyPool.Put(o); }
    engine::GameObject& PutBullet(engine::GameObject& o) { return bulletPool.Put(o); }
    engine::GameObject& PutBulletFire(engine::GameObject& o) { return bulletFirePool.Put(o); }
    engine::GameObject& PutBulletImpact(engine::GameObject& o) { return bulletImpactPool.Put(o); }
    // Sweeps the active coins and pickup effects under propParent, and the projectiles in flight
    // under bulletParent, back into their pools.
    void RecyclingProp();

    const engine::TemplateRef& BulletTemplate(GunType type) const;
    static std::string_view BulletPoolKey(GunType type);
    const engine::TemplateRef& BulletFireTemplate(GunFireFxType type) const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    // What play will show, made ready while the mini level is built (PlayWarmUp.cpp).
    void WarmUpForPlay(engine::GameObject& levelModel);
    bool sceneAnimatorsPrepared_ = false;
    engine::GameObject* TakeOrCopy(KeyedPool& pool, std::string_view key, const engine::TemplateRef& source,
                                   engine::GameObject* parent, void (*beforeShow)(engine::GameObject&));
    void ForEachEnemy(void (*fn)(engine::GameObject&));
};

}  // namespace game
