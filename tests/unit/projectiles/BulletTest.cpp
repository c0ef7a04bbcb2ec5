// Straight bullets in real physics: the body struck takes the bullet's damage once, walls take
// none, each side's bullets pass the other side's layers, every strike leaves a pooled impact
// where it struck, and the flight ends in the pool, flies on, or lingers as a missile.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "game/level/PoolReturnTimer.h"
#include "game/player/MoveController.h"
#include "game/projectiles/BulletLook.h"
#include "game/projectiles/SelfDrivenBullet.h"
#include "unit/projectiles/ProjectileRange.h"
#include "game/core/Layers.h"

namespace projectile_test {
namespace {

using game::HitTarget;

// Launches bullets at walls, enemies and the soldier and follows each through its strike, its
// damage, its impact and its return. After a launch the tests run frames until the bullet goes
// inactive or some condition holds, then read `hits` for the damage delivered, the shown impacts
// by name, and the pool's count for that bullet's name. These records carry over between the cases
// of one test, so looped cases compare with a count taken just after the launch. Flags on the
// projectile are set between the launch and the first frame, so that they hold for the whole
// flight.
class Bullets : public ProjectileRange {};

// `side` picks the bullet's layer as well as the body that stands in its way, so each row checks
// both that the bullet passes its own side and that it strikes the right thing.
struct StrikeCase {
    const char* what;
    BulletMaster side;
    const char* struck;  // "enemy", "player" or "wall", at x + 5; the other side stands between
    bool unrotated;      // ignorePrevRotation
    // None stands for a strike that hurts nobody, and the test then expects `hits` to stay empty.
    HitTarget expected;
};

TEST_F(Bullets, TheBodyStruckTakesTheDamageOnceAndTheImpactStaysWhereItStruck) {
    const StrikeCase cases[] = {
        {"player bullet through the character into an enemy", BulletMaster::Player, "enemy", false, HitTarget::Enemy},
        {"enemy bullet through an enemy into the character", BulletMaster::Enemy, "player", false, HitTarget::Player},
        {"player bullet into a wall, impact unrotated", BulletMaster::Player, "wall", true, HitTarget::None},
    };
    // Each case gets its own lane, at z = -5, 5 and 15, because the targets of earlier cases are
    // not removed and would otherwise stand in the line of fire.
    float z = -15;
    for (const StrikeCase& c : cases) {
        SCOPED_TRACE(c.what);
        z += 10;
        hits.clear();
        const std::string struck = c.struck;
        // Capsule surfaces are 0.4 from their centre line, the wall's face 0.1.
        float surface = kX + 5 - 0.4f;
        if (struck == "enemy") AddEnemy("Target", {kX + 5, 0, z});
        if (struck == "player") PlacePlayer({kX + 5, 0, z});
        if (struck == "wall") {
            Box("Wall", {kX + 5, 1.5f, z}, {0.2f, 3, 2}, Layer::Wall);
            surface = kX + 5 - 0.1f;
        }
        // The body to be passed stands halfway along the flight. If it stopped the bullet, the
        // impact would lie near kX + 2.1 instead of at `surface`, and the position check below
        // would fail.
        if (c.side == BulletMaster::Player && struck != "player") PlacePlayer({kX + 2.5f, 0, z});
        if (c.side == BulletMaster::Enemy) AddEnemy("Bystander", {kX + 2.5f, 0, z});

        const int layer = c.side == BulletMaster::Player ? Layer::PlayerBullet : Layer::EnemyBullet;
        GameObject& bullet = Fire(GunType::AssaultRifleDefault, "AssaultRifleDefault", layer, {kX, 1, z},
                                  {35, 0, 0}, 12, c.side);
        bullet.GetComponent<game::ExplodingProjectile>()->ignorePrevRotation = c.unrotated;
        // Counted after Fire, when the bullet is already out. The rows share one pool, so a count
        // taken before Fire could include this very bullet, and its return would then not show as
        // one more.
        const size_t pooledBefore = map().bulletPool.Count("AssaultRifleDefault");
        // Impacts of earlier rows may still be showing, so only the increase is checked.
        const size_t impactsBefore = Shown("AssaultRifleBulletImpact").size();
        ASSERT_TRUE(UntilPooled(bullet));

        if (c.expected == HitTarget::None) {
            EXPECT_TRUE(hits.empty());
        } else {
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0].victim, c.expected == HitTarget::Enemy ? "Target" : "Player");
            EXPECT_EQ(hits[0].atk, 12);
            EXPECT_EQ(hits[0].target, c.expected);
        }
        EXPECT_EQ(map().bulletPool.Count("AssaultRifleDefault"), pooledBefore + 1) << "back in its pool";
        EXPECT_EQ(bullet.GetComponent<engine::RigidBody>()->velocity(), glm::vec3(0)) << "stopped before pooling";

        const std::vector<GameObject*> impacts = Shown("AssaultRifleBulletImpact");
        ASSERT_EQ(impacts.size(), impactsBefore + 1);
        GameObject& impact = *impacts.back();
        EXPECT_NEAR(impact.transform().position().x, surface, 0.1f);
        EXPECT_NEAR(impact.transform().position().z, z, 0.05f);
        EXPECT_TRUE(impact.GetComponent<game::ImpactReturn>()->isNeed) << "returns by its own timer";
        if (c.unrotated) {
            // A quaternion and its negative are the same rotation, so w near 1 or near -1 both
            // mean unrotated.
            EXPECT_NEAR(std::abs(impact.transform().rotation().w), 1.0f, 1e-5f);
        } else {
            EXPECT_NEAR(impact.transform().forward().x, -1.0f, 0.05f) << "faces back out of the surface";
        }
    }
}

// Calls DeliverHit directly, with no bullet and no physics, so the result depends only on the
// object and the side passed in. A body of the same side and the floor both give None and record
// nothing; the two calls across sides give one record each.
TEST_F(Bullets, OnlyTheOtherSideTakesDamage) {
    GameObject& enemy = AddEnemy("Enemy", {kX, 0, 10});
    EXPECT_EQ(game::DeliverHit(enemy, 3, BulletMaster::Enemy), HitTarget::None);
    EXPECT_EQ(game::DeliverHit(player(), 3, BulletMaster::Player), HitTarget::None);
    EXPECT_EQ(game::DeliverHit(*world->Find("RangeFloor"), 3, BulletMaster::Player), HitTarget::None);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(game::DeliverHit(enemy, 3, BulletMaster::Player), HitTarget::Enemy);
    EXPECT_EQ(game::DeliverHit(player(), 4, BulletMaster::Enemy), HitTarget::Player);
    EXPECT_EQ(hits.size(), 2u);
}

// The run report counts deaths by the kind of enemy that dealt the last blow: the soldier keeps
// the shooter of the hit that brought his hit points to zero, not of an earlier one.
TEST_F(Bullets, TheSoldierKeepsTheEnemyWhoseHitBroughtHimDown) {
    GameObject& first = AddEnemy("Sniper_1", {kX, 0, 10});
    GameObject& last = AddEnemy("Melee_2", {kX + 2, 0, 10});
    auto* move = player().GetComponent<game::MoveController>();
    // This hit has to stay below the soldier's full hit points, or it would already be the fatal
    // one and the second shooter could not be told from the first.
    game::DeliverHit(player(), 10, BulletMaster::Enemy, &first);
    EXPECT_FALSE(move->killedBy) << "a hit that leaves hit points names no one";
    game::DeliverHit(player(), 100000, BulletMaster::Enemy, &last);
    ASSERT_TRUE(move->playerPro.isDeath);
    EXPECT_EQ(move->killedBy.get(), &last);
}

TEST_F(Bullets, ExplodeOnTimerFliesOnAndStrikesAgain) {
    // A glancing strike on the floor, then on into an enemy.
    AddEnemy("Target", {kX + 6, 0, 0});
    // The bullet sinks 8 per second from a height of 0.5, so its centre would reach the floor
    // after 0.0625 s, at most 40 * 0.0625 = 2.5 along x. The floor strike therefore comes well
    // before the enemy at 6.
    GameObject& bullet = Fire(GunType::SniperRifleDefault, "SniperRifleDefault", Layer::PlayerBullet, {kX, 0.5f, 0},
                              {40, -8, 0}, 30, BulletMaster::Player);
    // With this flag a strike does not end the flight, which is why the test waits for a hit and
    // not for the pool.
    bullet.GetComponent<game::ExplodingProjectile>()->explodeOnTimer = true;
    ASSERT_TRUE(RunUntil([&] { return !hits.empty(); }, 1));
    EXPECT_EQ(hits[0].victim, "Target");
    EXPECT_EQ(Shown("SniperRiflebulletImpact").size(), 2u) << "one impact per strike";
    EXPECT_TRUE(bullet.activeSelf()) << "never pooled";
    EXPECT_EQ(map().bulletPool.Count("SniperRifleDefault"), 0u);
}

TEST_F(Bullets, AMissileStopsDropsItsTrailAndGoesFiveSecondsLaterWithoutThePool) {
    GameObject& target = world->CreateObject("Mark");
    target.SetTag("Target");
    Box("Wall", {kX + 5, 1.5f, 0}, {0.2f, 3, 2}, Layer::Wall);
    GameObject& bullet = Fire(GunType::MiniGunDefault, "MiniGunDefault", Layer::PlayerBullet, {kX, 1, 0}, {30, 0, 0},
                              5, BulletMaster::Player);
    auto* projectile = bullet.GetComponent<game::ExplodingProjectile>();
    projectile->Missile = true;
    // The plain reference cannot be asked whether its object still exists. This one turns false
    // once the bullet is destroyed, which the last checks rely on.
    engine::ObjectRef ref = &bullet;
    ASSERT_TRUE(RunUntil([&] { return !Shown("MiniGunBulletImpact").empty(); }, 1));
    // Nothing in the test assigns the target: the projectile has picked the object by its tag,
    // since its name is "Mark".
    EXPECT_EQ(projectile->missileTarget.get(), &target);
    EXPECT_TRUE(bullet.activeSelf());
    EXPECT_FALSE(bullet.GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(bullet.Find("Trail")->activeSelf());
    EXPECT_EQ(bullet.GetComponent<engine::RigidBody>()->velocity(), glm::vec3(0));
    // At 60 frames a second this stops about 4.8 s after the strike, and the 0.4 s that follow end
    // at about 5.2 s, so the removal at 5 s has to fall between the two checks.
    Frames(4.8f * 60);
    EXPECT_TRUE(ref);
    Frames(0.4f * 60);
    EXPECT_FALSE(ref) << "destroyed, not pooled";
    EXPECT_EQ(map().bulletPool.Count("MiniGunDefault"), 0u);
}

TEST_F(Bullets, AContactWithAnObjectTaggedFxIsNotHandledAtAll) {
    // A body tagged "FX" whose collider sits on an untagged part: the physics reports the
    // contact with the body's object, and the bullet ignores it.
    GameObject& prop = world->CreateObject("Prop");
    prop.SetTag("FX");
    prop.SetLayer(Layer::Enemy);
    prop.transform().SetPosition({kX + 3, 0, 0});
    prop.AddComponent<engine::RigidBody>().SetUseGravity(false);
    // With this component and the enemy layer the prop is a valid victim for a player's bullet, so
    // only the tag can explain why nothing is recorded.
    prop.AddComponent<game::Enemy>().ChangeState(game::EnemyState::None);
    GameObject& part = world->CreateObject("Part", &prop);
    part.SetLayer(Layer::Enemy);
    part.transform().SetLocalPosition({0, 1, 0});
    // The box reaches from height 0 to 2 and its near face is at kX + 2.5, so a bullet at height 1
    // meets it after about 2.5 / 35 = 0.07 s, well within the frames run below.
    part.AddComponent<engine::BoxCollider>().size = {1, 2, 1};

    GameObject& bullet = Fire(GunType::AssaultRifleDefault, "AssaultRifleDefault", Layer::PlayerBullet, {kX, 1, 0},
                              {35, 0, 0}, 12, BulletMaster::Player);
    Frames(30);
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(Shown("AssaultRifleBulletImpact").empty());
    EXPECT_TRUE(bullet.activeSelf()) << "neither stopped nor pooled";
    EXPECT_EQ(map().bulletPool.Count("AssaultRifleDefault"), 0u);
}

TEST_F(Bullets, ABulletCarryingBothKindsOfComponentReturnsToThePoolOnce) {
    Box("Wall", {kX + 3, 1.5f, 0}, {0.2f, 3, 2}, Layer::Wall);
    GameObject& bullet = Fire(GunType::AssaultRifleDefault, "AssaultRifleDefault", Layer::PlayerBullet, {kX, 1, 0},
                              {35, 0, 0}, 12, BulletMaster::Player);
    // Both components now see the same contact. If each put the bullet back, the pool would hold
    // one object twice and could hand it to two shooters at once.
    bullet.AddComponent<game::SniperRiflebullet>().Init({1, 0, 0}, 12, BulletMaster::Player, 35);
    ASSERT_TRUE(UntilPooled(bullet));
    // Leaves time for a second return or a second impact to show up before the counts are read.
    Frames(5);
    EXPECT_EQ(map().bulletPool.Count("AssaultRifleDefault"), 1u);
    EXPECT_EQ(Shown("AssaultRifleBulletImpact").size(), 1u);
}

TEST_F(Bullets, ASelfDrivenBulletHoldsItsSpeedThenStopsAndReturnsAtItsFirstContact) {
    AddEnemy("Target", {kX + 5, 0, 0});
    // Built by hand instead of being taken from the pool, so it needs the name under which the
    // pool is counted at the end.
    GameObject& o = world->CreateObject("AssaultRifleDefault", map().bulletParent.get());
    o.SetLayer(Layer::PlayerBullet);
    o.transform().SetPosition({kX, 1, 0});
    o.AddComponent<engine::RigidBody>().SetUseGravity(false);
    o.AddComponent<engine::SphereCollider>().radius = 0.08f;
    auto& bullet = o.AddComponent<game::AssaultRifleBullet>();
    bullet.Init({1, 0, 0}, 9, BulletMaster::Player, 20);
    // The flag is true in flight and turns false at the first contact; from then on the bullet no
    // longer drives itself.
    EXPECT_TRUE(bullet.noCollision);
    Frames(2);
    o.GetComponent<engine::RigidBody>()->SetVelocity({0, 5, 0});  // knocked aside, it drives on
    Frames(1);
    // The whole velocity is set again from the direction and speed given to Init, here (1, 0, 0) *
    // 20, so the sideways 5 is gone and not merely added to.
    EXPECT_EQ(o.GetComponent<engine::RigidBody>()->velocity(), glm::vec3(20, 0, 0));
    ASSERT_TRUE(UntilPooled(o));
    EXPECT_FALSE(bullet.noCollision);
    EXPECT_TRUE(hits.empty()) << "it deals no damage";
    EXPECT_EQ(map().bulletPool.Count("AssaultRifleDefault"), 1u);
}

TEST_F(Bullets, ABulletFromTheSharedPoolIsPaintedForWhoeverFiresIt) {
    // The enemies' rifles and the soldier's draw from one pool: the same object must not keep
    // the last side's colour.
    GameObject& bullet = Fire(GunType::AssaultRifleDefault, "AssaultRifleDefault", game::Layer::EnemyBullet,
                              {0, 1, 0}, {0, 0, 20}, 5, BulletMaster::Enemy);
    GameObject* slug = bullet.Find("Sphere_Slug");
    auto* trail = bullet.GetComponentInChildren<engine::ParticleSystem>(true);
    ASSERT_TRUE(slug && slug->GetComponent<engine::Material>() && trail);
    const auto colours = [&] { return std::pair(slug->GetComponent<engine::Material>()->color, trail->startColor); };
    // This order covers both changes on one object, from enemy to player and back again.
    for (BulletMaster side : {BulletMaster::Enemy, BulletMaster::Player, BulletMaster::Enemy}) {
        game::PaintBulletForSide(bullet, side);
        const auto [body, streak] = colours();
        if (side == BulletMaster::Enemy) {
            // The two colour checks exclude each other for channels between 0 and 1: green above
            // 0.7 leaves red at most 0.3 ahead, while this one asks for more than 0.5.
            EXPECT_GT(body.r - body.g, 0.5f) << "hot pink-red";
            EXPECT_GT(streak.r - streak.g, 0.5f);
        } else {
            EXPECT_GT(body.g, 0.7f) << "warm yellow";
            EXPECT_GT(streak.g, 0.7f);
        }
    }
}

struct StrayCase {
    const char* what;
    GunType type;
    const char* name;
    BulletMaster side;
    float speed;
    float range;  // the range of the gun the bullet is named after; 0: its 3 s run out first
};

// A bullet that strikes nothing (fired up into the open sky) goes back to its pool once it has
// flown its gun's range, or after 3 s if that comes first; a bullet taken out again flies its
// whole range afresh. Enemy shooters arm their bullets without Init, so the flight counts from
// the bullet's hand-out, not from Init.
TEST_F(Bullets, AStrayBulletReturnsToItsPoolAfterItsRangeOrThreeSeconds) {
    // The first three reach their range early, the rifle bullet after 14 / 35 = 0.4 s. The slow
    // one has gone only 2 * 3 = 6 of its 14 when the time runs out, so there the time limit
    // decides.
    const StrayCase cases[] = {
        {"rifle bullet", GunType::AssaultRifleDefault, "AssaultRifleDefault", BulletMaster::Player, 35, 14},
        {"hunting-rifle pellet", GunType::HuntingRifleDefault, "HuntingRifleDefault", BulletMaster::Player, 35, 8},
        {"enemy sniper bullet", GunType::SniperRifleDefault, "SniperRifleDefault", BulletMaster::Enemy, 27, 20},
        {"slow rifle bullet", GunType::AssaultRifleDefault, "AssaultRifleDefault", BulletMaster::Player, 2, 0},
    };
    const float step = engine::Time::kFixedStep;
    for (const StrayCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* first = nullptr;
        // The second flight uses the bullet that the first one returned. Time or distance left
        // over from the first flight would end it too soon and fail the lower bound on the
        // distance.
        for (int flight = 0; flight < 2; ++flight) {
            SCOPED_TRACE(flight == 0 ? "first flight" : "taken out again");
            const glm::vec3 from(kX + 10, 1, 10);
            const glm::vec3 velocity(0, c.speed, 0);
            GameObject* bullet = nullptr;
            if (c.side == BulletMaster::Player) {
                bullet = &Fire(c.type, c.name, Layer::PlayerBullet, from, velocity, 10, c.side);
            } else {  // as the enemies arm theirs: the fields set, Init never called
                bullet = map().GetBullet(c.type, from, {0, 0, 0});
                // The pool's count is read under this name below, so it has to match the type
                // taken out.
                bullet->SetName(c.name);
                bullet->SetLayer(Layer::EnemyBullet);
                bullet->GetComponent<engine::RigidBody>()->SetVelocity(velocity);
                auto* shot = bullet->GetComponent<game::ExplodingProjectile>();
                shot->atk = 10;
                shot->bulletType = c.side;
            }
            const size_t pooledBefore = map().bulletPool.Count(c.name);
            // One second more than the longest flight allowed, so the slow bullet fits in and one
            // that never returns fails here.
            ASSERT_TRUE(RunUntil([&] { return !bullet->activeSelf(); }, 4))
                << "back in its pool";
            EXPECT_EQ(map().bulletPool.Count(c.name), pooledBefore + 1);
            EXPECT_EQ(bullet->GetComponent<engine::RigidBody>()->velocity(), glm::vec3(0)) << "stopped";
            EXPECT_TRUE(hits.empty());
            // Can still be measured now, because a pooled bullet keeps the position where its
            // flight ended.
            const float distance = glm::distance(bullet->transform().position(), from);
            if (c.range > 0) {
                EXPECT_GE(distance, c.range - 0.01f);
                // The bullet moves a whole step at a time and may overshoot by one. For the rifle
                // bullet, with steps of 0.02 s, that allows 14 + 35 * 0.02 + 0.01 = 14.71.
                EXPECT_LE(distance, c.range + c.speed * step + 0.01f) << "within a step of its range";
            } else {
                EXPECT_NEAR(distance, 3 * c.speed, c.speed * step + 0.01f) << "flew for 3 s";
            }
            if (flight == 0) first = bullet;
            else EXPECT_EQ(bullet, first) << "the same bullet, reused";
        }
    }
}

}  // namespace
}  // namespace projectile_test
