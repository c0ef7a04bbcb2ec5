/*
 * Drives simple bullets by setting their velocity again on every frame between Init and the first
 * contact. The noCollision flag links the steps: Init raises it, OnFrame moves the bullet while it
 * is up, and OnContactBegin lowers it before pooling, so a reused bullet needs Init again to fly.
 */
#include "game/projectiles/SelfDrivenBullet.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "game/level/MapManager.h"

namespace game {

namespace {
// The members are inherited, so &T::body points into SelfDrivenBullet; the casts turn such
// pointers into members of T, the type being registered.
template <class T>
bool RegisterSelfDriven(const char* name) {
    return engine::RegisterComponent<T>(name)
        .Field("body", static_cast<engine::ComponentRef<engine::RigidBody> T::*>(&T::body))
        .Field("fx_prefab", static_cast<engine::ObjectRef T::*>(&T::fx_prefab))
        .Method("BulletMove", static_cast<void (T::*)()>(&T::BulletMove));
}
const bool registered = RegisterSelfDriven<AssaultRifleBullet>("AssaultRifleBullet") &&
                        RegisterSelfDriven<SniperRiflebullet>("SniperRiflebullet") &&
                        RegisterSelfDriven<HuntingRiflebullet>("HuntingRiflebullet") &&
                        RegisterSelfDriven<Grenade>("Grenade");
}  // namespace

// Looked up on first use and then kept; a body set beforehand wins.
engine::RigidBody* SelfDrivenBullet::Body() {
    if (!body) body = GetComponent<engine::RigidBody>();
    return body.get();
}

void SelfDrivenBullet::Init(const glm::vec3& Forward, int Atk, BulletMaster BulletType, float Speed) {
    forward = Forward;
    atk = Atk;
    bulletType = BulletType;
    speed = Speed;
    noCollision = true;
}

// The direction is not normalised, so its length scales the speed: forward (0, 0, 2) at speed 10
// flies at 20.
void SelfDrivenBullet::BulletMove() {
    if (engine::RigidBody* rigid = Body()) rigid->SetVelocity(forward * speed);
}

void SelfDrivenBullet::OnFrame() {
    if (noCollision) BulletMove();
}

void SelfDrivenBullet::OnContactBegin(const engine::Contact&) {
    noCollision = false;
    if (engine::RigidBody* rigid = Body()) rigid->SetVelocity(glm::vec3(0));
    MapManager::GetInstance().PutBullet(gameObject());
}

}  // namespace game
