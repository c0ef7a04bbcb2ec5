// Ray, line and sphere queries: the layer mask, triggers, the ignored caster, bodies made of
// several colliders, and colliders moved, shown or taken out by code.
#include <gtest/gtest.h>

#include <algorithm>

#include "unit/physics/PhysicsScene.h"
#include "game/core/Layers.h"

namespace {

using engine::Collider;
using engine::GameObject;
using engine::LayerBit;
using engine::RaycastHit;
using physics_test::PhysicsTest;
namespace Layer = game::Layer;

// Along +x from the origin: the caster around the origin, a trigger, an enemy, a wall.
class Queries : public PhysicsTest {
protected:
    // Faces along the ray, which the distances below rest on: the caster's ball reaches x = 0.5
    // with the gun (0.05 to 0.35) wholly inside it, the zone starts at 1.5, the enemy at 3.5 and
    // the wall at 5.5.
    void SetUp() override {
        caster = &Ball("Caster", {0, 0, 0}, 0.5f, Layer::Player);
        Box("Gun", {0.2f, 0, 0}, glm::vec3(0.3f), Layer::Player, caster);
        GameObject& zone = Box("Zone", {2, 0, 0}, {1, 2, 2}, Layer::Default);
        zone.GetComponent<engine::BoxCollider>()->SetTrigger(true);
        Box("Enemy", {4, 0, 0}, {1, 2, 2}, Layer::Enemy);
        Box("Wall", {6, 0, 0}, {1, 2, 2}, Layer::Wall);
    }
    // Casts along +x and turns the result into a name, so that a miss compares as "none". On a
    // miss `out` is left as it was, so read it only after a name came back.
    std::string Hit(float maxDistance, uint32_t mask, const GameObject* ignore, RaycastHit* out = nullptr,
                    const glm::vec3& origin = {0, 0, 0}) {
        RaycastHit hit;
        // The direction has length 2 on purpose: the 3.5 expected to the enemy's face holds only
        // if the ray normalises it and measures distance in world units.
        if (!physics.Raycast(origin, {2, 0, 0}, maxDistance, hit, mask, ignore)) return "none";
        if (out) *out = hit;
        return hit.object->name();
    }
    GameObject* caster = nullptr;
};

// No step is taken here, so the queries must already know the colliders that SetUp has just added.
TEST_F(Queries, RaysTakeTheNearestInTheMaskAndSkipTriggersAndTheCaster) {
    RaycastHit hit;
    EXPECT_EQ(Hit(100, engine::kAllLayers, caster, &hit), "Enemy") << "the trigger is passed";
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 3.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    EXPECT_EQ(hit.collider, world.Find("Enemy")->GetComponent<Collider>());

    EXPECT_EQ(Hit(100, LayerBit(Layer::Wall), caster), "Wall");
    // The zone is the only thing on the Default layer, so a mask that names its layer still must
    // not bring a trigger back.
    EXPECT_EQ(Hit(100, LayerBit(Layer::Default) | LayerBit(Layer::PlayerBullet), caster), "none");
    EXPECT_EQ(Hit(3.4f, engine::kAllLayers, caster), "none") << "too short";
    EXPECT_EQ(Hit(100, LayerBit(Layer::Enemy), nullptr), "Enemy") << "the caster is not in this mask";
    // From behind the caster: ignoring its gun leaves the caster itself in the way.
    EXPECT_EQ(Hit(100, engine::kAllLayers, world.Find("Gun"), &hit, {-3, 0, 0}), "Caster");
    // From x = -3 to the near side of the ball at -0.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    // Ignoring the caster also drops the gun on its child; ignoring only the gun, as above, does
    // not work upwards.
    EXPECT_EQ(Hit(100, engine::kAllLayers, caster, &hit, {-3, 0, 0}), "Enemy");
    EXPECT_EQ(Hit(std::numeric_limits<float>::infinity(), LayerBit(Layer::Wall), caster), "Wall");

    // The segment's own length is the range: 3.6 gets past the enemy's face at 3.5, 3.4 stops
    // short of it.
    EXPECT_TRUE(physics.Linecast({0, 0, 0}, {3.6f, 0, 0}, hit, engine::kAllLayers, caster));
    EXPECT_EQ(hit.object->name(), "Enemy");
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_FALSE(physics.Linecast({0, 0, 0}, {3.4f, 0, 0}, hit, engine::kAllLayers, caster));
    EXPECT_FALSE(physics.Linecast({6, 3, 0}, {6, 3, 0}, hit, engine::kAllLayers)) << "an empty segment";
}

// A tank: a body with its hull on one child and its turret on another, on other layers.
TEST_F(Queries, RaysNameThePartOfABodyTheyHit) {
    GameObject& tank = world.CreateObject("Tank");
    tank.transform().SetPosition({0, 0, 10});
    // The body is there before its parts, so the hull and turret join an existing body as they are
    // added.
    tank.AddComponent<engine::RigidBody>().SetUseGravity(false);
    Box("Hull", {0, 0, 10}, {2, 1, 2}, Layer::Enemy, &tank);
    Box("Turret", {0, 2, 10}, {1, 1, 1}, Layer::Cover, &tank);
    Step();
    RaycastHit hit;
    // At y = 2 the ray passes over the hull, whose top is at 0.5, and meets the turret's face at x
    // = -0.5, 4.5 from the start. The hit names the child that holds the collider, not the tank
    // that holds the body.
    ASSERT_TRUE(physics.Raycast({-5, 2, 10}, {1, 0, 0}, 10, hit, engine::kAllLayers));
    EXPECT_EQ(hit.object->name(), "Turret");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(physics.Raycast({-5, 0, 10}, {1, 0, 0}, 10, hit, engine::kAllLayers));
    EXPECT_EQ(hit.object->name(), "Hull");
    EXPECT_FALSE(physics.Raycast({-5, 2, 10}, {1, 0, 0}, 10, hit, LayerBit(Layer::Enemy)))
        << "the turret's own layer decides";
    EXPECT_FALSE(physics.Raycast({-5, 0, 10}, {1, 0, 0}, 10, hit, engine::kAllLayers, &tank))
        << "ignoring the body ignores its parts";
}

TEST_F(Queries, SpheresFindEachOverlappingColliderOnce) {
    // Starts with a null entry: if the query appended without clearing, names() would dereference
    // it.
    std::vector<Collider*> found{nullptr};
    // Sorted, so the order in which the query finds colliders does not matter; duplicates are
    // kept, so one reported twice fails the comparison.
    auto names = [&] {
        std::vector<std::string> n;
        for (Collider* c : found) n.push_back(c->gameObject().name());
        std::sort(n.begin(), n.end());
        return n;
    };
    physics.OverlapSphere({3, 0, 0}, 1.6f, engine::kAllLayers, found);
    EXPECT_EQ(names(), (std::vector<std::string>{"Enemy"})) << "the trigger is skipped; out was cleared";
    physics.OverlapSphere({1, 0, 0}, 4.4f, engine::kAllLayers, found);
    EXPECT_EQ(names(), (std::vector<std::string>{"Caster", "Enemy", "Gun"})) << "the wall is 4.5 away";
    physics.OverlapSphere({1, 0, 0}, 4.6f, engine::kAllLayers, found);
    EXPECT_EQ(names(), (std::vector<std::string>{"Caster", "Enemy", "Gun", "Wall"}));
    physics.OverlapSphere({1, 0, 0}, 4.6f, LayerBit(Layer::Player), found);
    EXPECT_EQ(names(), (std::vector<std::string>{"Caster", "Gun"})) << "both parts of the caster's body";
    // Off the enemy's corner: inside its bounds, 1.2 from its shape.
    physics.OverlapSphere({5.2f, 1.7f, 1.7f}, 1.0f, engine::kAllLayers, found);
    // The enemy's corner (4.5, 1, 1) is 0.7 away on each axis, within the radius of 1 axis by
    // axis, but sqrt(3 * 0.49) = 1.21 in a straight line. The wall is missed more narrowly: 0.3,
    // 0.7 and 0.7 give 1.03.
    EXPECT_TRUE(found.empty()) << "boxes overlap where their shape is, not their bounds";
}

TEST_F(Queries, CollidersMovedInCodeAreTeleportedAtTheNextStep) {
    GameObject& door = world.CreateObject("Door");
    Box("Panel", {0, 0, 5}, {2, 2, 0.2f}, Layer::Wall, &door);
    RaycastHit hit;
    // Nothing is ignored and the ray starts inside the caster's ball, so this also relies on a
    // collider that contains the start not being reported.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit, engine::kAllLayers));
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);

    door.transform().SetPosition({0, 0, 3});  // the parent moves, not the collider's object
    Step();
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit, engine::kAllLayers));
    // The panel keeps its local z of 5 under the door at 3, so its centre is at 8 and its near
    // face 0.1 before that.
    EXPECT_NEAR(hit.distance, 7.9f, 1e-3f);

    door.transform().SetLocalScale({1, 1, 10});  // scaled along z: the panel grows to 2 thick
    Step();
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, engine::kAllLayers));
    // The scale stretches the local offset as well as the thickness: door at 3, panel centre 5 *
    // 10 further on, less half of the new thickness of 2, makes 52. Hence the longer range of this
    // ray.
    EXPECT_NEAR(hit.distance, 3 + 50 - 1, 1e-2f);
}

TEST_F(Queries, SeeCollidersShownAMomentAgoAndNotThoseTakenOut) {
    RaycastHit hit;
    GameObject& block = Box("Block", {0, 0, -3}, {1, 1, 1}, Layer::Wall);
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 10, hit, engine::kAllLayers)) << "no step needed";
    block.GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 10, hit, engine::kAllLayers));
    block.GetComponent<Collider>()->SetEnabled(true);
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 10, hit, engine::kAllLayers));
    // Counted while the block is enabled and active, so that hiding it accounts for exactly one
    // collider.
    const size_t colliders = physics.colliderCount();
    block.SetActive(false);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 10, hit, engine::kAllLayers));
    EXPECT_EQ(physics.colliderCount(), colliders - 1);
    // The tag is set while the block is hidden, so it has to be taken into account when the block
    // is shown again.
    block.SetTag("FX");
    block.SetActive(true);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 10, hit, engine::kAllLayers)) << "effects are not seen";
}

// Along +z from (0, 0, 8): a wall, and a crate behind it. A mask that leaves out the wall's layer
// finds the crate, and the wall is never put to the exact shape test, by a ray or a sphere.
TEST_F(Queries, AMaskThatLeavesOutTheWallInFrontFindsWhatIsBehindItWithoutTestingTheWall) {
    GameObject& wall = Box("FrontWall", {0, 0, 10}, {2, 2, 1}, Layer::Wall);
    Box("Crate", {0, 0, 13}, {1, 1, 1}, Layer::Cover);
    RaycastHit hit;
    struct Case {
        uint32_t mask;
        const char* found;
        float distance;
        uint64_t shapeTests;
    };
    // With all layers both boxes are tested, though the wall is nearer: a hit does not spare the
    // crate behind it. With Cover only the crate is tested, and with Ground neither.
    for (const Case& c : {Case{engine::kAllLayers, "FrontWall", 1.5f, 2}, Case{LayerBit(Layer::Cover), "Crate", 4.5f, 1},
                          Case{LayerBit(Layer::Ground), "none", 0, 0}}) {
        // The counter is a running total, so each query is judged by the difference.
        const uint64_t before = physics.queryShapeTestCount();
        const bool found = physics.Raycast({0, 0, 8}, {0, 0, 1}, 20, hit, c.mask);
        EXPECT_EQ(found ? hit.object->name() : "none", c.found) << "mask " << c.mask;
        if (found) EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << "mask " << c.mask;
        EXPECT_EQ(physics.queryShapeTestCount() - before, c.shapeTests) << "ray, mask " << c.mask;
    }
    std::vector<Collider*> found;
    const uint64_t before = physics.queryShapeTestCount();
    // The sphere spans z 10.3 to 12.7, past the wall's back at 10.5 and the crate's front at 12.5.
    // It truly overlaps both, so only the mask keeps the wall out.
    physics.OverlapSphere({0, 0, 11.5f}, 1.2f, LayerBit(Layer::Cover), found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject().name(), "Crate");
    EXPECT_EQ(physics.queryShapeTestCount() - before, 1u) << "the sphere touches the wall's bounds too";

    // A layer set in code counts at once, before any step re-files the wall.
    wall.SetLayer(Layer::Cover);
    ASSERT_TRUE(physics.Raycast({0, 0, 8}, {0, 0, 1}, 20, hit, LayerBit(Layer::Cover)));
    EXPECT_EQ(hit.object->name(), "FrontWall");
    // And back, again without a step: if the wall still counted as Cover, it would hide the crate.
    wall.SetLayer(Layer::Wall);
    ASSERT_TRUE(physics.Raycast({0, 0, 8}, {0, 0, 1}, 20, hit, LayerBit(Layer::Cover)));
    EXPECT_EQ(hit.object->name(), "Crate");
}

}  // namespace
