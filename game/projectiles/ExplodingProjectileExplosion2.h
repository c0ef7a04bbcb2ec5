#pragma once
// A grenade (the character's and the enemies'): on contact it explodes, hurting every opponent
// within 5 units and pushing them away, and goes back to its pool. What it touched plays no
// part in the damage: a grenade landing next to an enemy behind cover still hurts it.
//
// Its landing ring (boomScope, the enemies' grenade has one) lies flat on the floor where the
// flight will end, from the first physics step of the flight (the shooter's launch force acts
// over that step) until it goes off; a grenade that flies on after a contact lays it again.
// One that has struck nothing 3 s after it was handed out goes back to its pool, unexploded.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/projectiles/Bullet.h"

namespace engine {
class RigidBody;
class Collider;
}  // namespace engine

namespace game {

class ExplodingProjectileExplosion2 : public Bullet {
public:
    // Centres nearer than this take the blast (strictly); the push is along the ground.
    static constexpr float kBlastRadius = 5.0f;
    static constexpr float kBlastPush = 3000.0f;
    // The ring lies this far above the floor, so that the floor never covers it.
    static constexpr float kRingLift = 0.04f;
    // The ring's animation, played from its start on the first layer when the grenade is armed.
    static constexpr const char* kRingState = "FX_Wepn_Scope_01";

    engine::ObjectRef impactPrefab;  // the explosion effect, copied at each blast
    engine::ObjectRef particleKillGroup;
    engine::ObjectRef boomScope;     // the landing ring, with its animator (kRingState)
    bool LookRotation = false;
    bool Missile = false;
    bool explodeOnTimer = false;
    int collisionNum = 0;
    glm::vec3 flyTime{0};  // the launch velocity, set by the shooter after Init

    // Editor values the grenade carries but does not act on.
    engine::ObjectRef explosionPrefab;
    float thrust = 0;
    float projectileSpeed = 0;
    float projectileSpeedMultiplier = 0;
    float explosionTimer = 0;

    // Taken before the first frame (or at the first contact, if that comes sooner).
    engine::ComponentRef<engine::RigidBody> thisRigidbody;
    engine::ComponentRef<engine::Collider> thisCollider;
    engine::ObjectRef missileTarget;  // missile mode: the object tagged "Target", if any
    float timer = 0;

    void Init(int Atk, BulletMaster BulletType);
    // Where the landing ring lies (its centre on the floor), while it is shown.
    bool ringShown() const { return ringPlaced_; }
    glm::vec3 ringPoint() const { return ringPoint_; }

protected:
    void OnShow() override;
    void OnFirstFrame() override;
    void OnStep() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnContactBegin(const engine::Contact& contact) override;

private:
    void TakeParts();
    void Blast(const glm::vec3& centre);
    void PlaceRing(engine::GameObject& scope);
    void HideRing();

    float flightSeconds_ = 0;        // game time since it was handed out
    bool steppedSinceInit_ = false;  // the launch has been simulated
    bool ringDue_ = false;           // the ring is to be laid at the next late frame
    bool ringPlaced_ = false;
    glm::vec3 ringPoint_{0};
};

}  // namespace game
