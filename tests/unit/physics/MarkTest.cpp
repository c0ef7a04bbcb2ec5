// A step syncs only what changes made in code have marked. These are the changes whose mark
// could be missed: a move two levels up, a new parent, a size or centre set, a layer or tag
// set on static geometry, an object moved while hidden and shown again (as pools do), and the
// step's own write-back of a body, which must not be taken for a move made in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "unit/physics/PhysicsScene.h"
#include "game/core/Layers.h"

namespace {

using engine::GameObject;
using physics_test::PhysicsTest;
namespace Layer = game::Layer;

constexpr float kStep = engine::Time::kFixedStep;

// A wall two levels below a root, with an empty object between, in the path of a bullet that
// flies along +x once the change is made. The wall's layer (Enemy) stops player bullets.
class Marks : public PhysicsTest {
public:
    using PhysicsTest::Step;
    void Build() {
        root = &world.CreateObject("Root");
        middle = &world.CreateObject("Middle", root);
        wall = &Box("Wall", {2, 0, 0}, {1, 4, 4}, Layer::Enemy, middle);
        other = &world.CreateObject("Other");
        other->transform().SetPosition({0, 0, 10});
        bullet = &Ball("Bullet", {0, 0, 0}, 0.25f, Layer::PlayerBullet);
    }
    engine::BoxCollider& box() { return *wall->GetComponent<engine::BoxCollider>(); }
    GameObject *root = nullptr, *middle = nullptr, *wall = nullptr, *other = nullptr, *bullet = nullptr;
};

struct MarkCase {
    const char* name;
    std::function<void(Marks&)> before;  // while the scene is built, before its first step
    std::function<void(Marks&)> change;  // made in code once everything is built
    bool blocks;
};

class MarkedChanges : public Marks, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarkedChanges, ReachTheSimulationAtTheNextStep) {
    const MarkCase& c = GetParam();
    Build();
    if (c.before) c.before(*this);
    Step();
    c.change(*this);
    Body(*bullet).SetVelocity({5, 0, 0});
    Step(40);
    const float x = bullet->transform().position().x;
    if (c.blocks) {
        EXPECT_LT(x, 1.5f) << "the wall stops it";
        ASSERT_FALSE(Log(*bullet).events.empty());
        EXPECT_EQ(Log(*bullet).Kinds().front(), "begin:Wall");
    } else {
        EXPECT_GT(x, 3.0f) << "nothing is in its way";
        EXPECT_EQ(Log(*bullet).Count("begin"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkedChanges,
    ::testing::Values(
        MarkCase{"RootMovedOutOfThePath", nullptr,
                 [](Marks& m) { m.root->transform().SetPosition({0, 0, 10}); }, false},
        MarkCase{"RootMovedIntoThePath", [](Marks& m) { m.root->transform().SetPosition({0, 0, 10}); },
                 [](Marks& m) { m.root->transform().SetPosition({0, 0, 0}); }, true},
        // Local values kept: the wall goes where its new parent is, with no move of its own.
        MarkCase{"ReparentedWithoutKeepingItsPlace", nullptr, [](Marks& m) { m.wall->SetParent(m.other, false); },
                 false},
        // Its new parent, which held nothing before, now carries it along.
        MarkCase{"MovedWithItsNewParent", nullptr,
                 [](Marks& m) {
                     m.wall->SetParent(m.other, true);
                     m.Step();
                     m.other->transform().SetPosition({0, 0, 20});
                 },
                 false},
        MarkCase{"ResizedIntoThePath", [](Marks& m) { m.wall->transform().SetLocalPosition({2, 0, 3}); },
                 [](Marks& m) { m.box().SetSize({1, 4, 8}); }, true},
        MarkCase{"CentreMovedOutOfThePath", nullptr, [](Marks& m) { m.box().SetCenter({0, 3, 0}); }, false},
        MarkCase{"ReLayeredToOneItDoesNotMeet", nullptr, [](Marks& m) { m.wall->SetLayer(Layer::Player); }, false},
        MarkCase{"ReLayeredToOneItMeets", [](Marks& m) { m.wall->SetLayer(Layer::Player); },
                 [](Marks& m) { m.wall->SetLayer(Layer::Enemy); }, true},
        MarkCase{"TaggedAsAnEffect", nullptr, [](Marks& m) { m.wall->SetTag("FX"); }, false},
        // Pools hide what they take back and move it before it is shown again.
        MarkCase{"HiddenMovedOutAndShownAgain", nullptr,
                 [](Marks& m) {
                     m.middle->SetActive(false);
                     m.root->transform().SetPosition({0, 0, 10});
                     m.middle->SetActive(true);
                 },
                 false},
        MarkCase{"HiddenMovedInAndShownAgain", [](Marks& m) { m.root->transform().SetPosition({0, 0, 10}); },
                 [](Marks& m) {
                     m.wall->SetActive(false);
                     m.root->transform().SetPosition({0, 0, 0});
                     m.Step();  // a step taken while it is hidden
                     m.wall->SetActive(true);
                 },
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// A body the step moves writes its transform back; that is no move made in code, so the body is
// neither pulled back nor teleported, and what rides on it keeps its place on it. The body sits
// under a holder, with its solid part and a trigger on children, so that its write-back moves
// watched objects below it.
TEST_F(Marks, ABodyTheStepMovedIsNotPulledBack) {
    physics.SetGravity({0, -25, 0});
    GameObject& holder = world.CreateObject("Holder");
    GameObject& crate = world.CreateObject("Crate", &holder);
    crate.SetLayer(Layer::Player);
    crate.transform().SetPosition({0, 10, 0});
    crate.AddComponent<engine::RigidBody>().SetFreezeRotation(true);
    GameObject& hull = Box("Hull", {0, 10.5f, 0}, {1, 1, 1}, Layer::Player, &crate);
    GameObject& sensor = Box("Sensor", {0, 10, 0}, {0.5f, 0.5f, 0.5f}, Layer::Default, &crate);
    sensor.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    GameObject& zone = Box("Zone", {0, 4, 0}, {4, 0.5f, 4}, Layer::Default);
    zone.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    Log(zone);
    engine::RigidBody& body = Body(crate);

    const int steps = 40;
    Step(steps);
    // Each step adds g * step to the velocity, then moves by the velocity.
    const float fallen = 25 * kStep * kStep * steps * (steps + 1) / 2;
    EXPECT_NEAR(crate.transform().position().y, 10 - fallen, 1e-3f) << "a free fall, never pulled back";
    EXPECT_NEAR(body.velocity().y, -25 * steps * kStep, 1e-3f);
    EXPECT_EQ(body.position(), crate.transform().position());
    const std::vector<std::string> entered = Log(zone).Kinds();
    EXPECT_NE(std::find(entered.begin(), entered.end(), "enter:Hull"), entered.end())
        << "its solid part went through the zone with it";

    // Made kinematic where the step left it, it stays there: not back where it was built.
    const glm::vec3 at = crate.transform().position();
    body.SetKinematic(true);
    Step(3);
    EXPECT_EQ(crate.transform().position(), at);
    engine::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(at + glm::vec3(3, 0.5f, 0), {-1, 0, 0}, 10, hit, engine::LayerBit(Layer::Player)));
    EXPECT_EQ(hit.object, &hull);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

// A body nested below a falling body is carried along by the step's write-back and must follow
// it, however it came to sit there: there when the falling body was shown, moved under it in
// code afterwards, or below a child that only later got a body of its own. One falling crate
// for each way, so that none has another watched child.
TEST_F(Marks, ABodyNestedBelowAFallingBodyFollowsItHoweverItCameThere) {
    physics.SetGravity({0, -25, 0});
    auto rider = [&](const std::string& name, const glm::vec3& at, GameObject* parent) -> GameObject& {
        GameObject& o = Box(name, at, {0.5f, 0.5f, 0.5f}, Layer::Enemy, parent);
        o.AddComponent<engine::RigidBody>().SetKinematic(true);
        return o;
    };
    auto crate = [&](const std::string& name, float x) -> GameObject& {
        GameObject& o = Box(name, {x, 20, 0}, {1, 1, 1}, Layer::Player);
        if (name == "CrateThere") rider("There", {x + 2, 20, 0}, &o);  // before the body is shown
        o.AddComponent<engine::RigidBody>().SetFreezeRotation(true);
        return o;
    };
    GameObject& there = crate("CrateThere", 0);
    GameObject& moved = crate("CrateMoved", 10);
    GameObject& later = crate("CrateLater", 20);
    GameObject& empty = world.CreateObject("Empty", &later);
    empty.transform().SetPosition({20, 20, 2});
    Step(3);
    rider("Moved", {8, moved.transform().position().y, 0}, nullptr).SetParent(&moved);
    Step(3);
    rider("Later", empty.transform().position(), &empty);
    Step(10);
    // Stopped where they fell, so that what follows them has caught up.
    for (GameObject* c : {&there, &moved, &later}) {
        Body(*c).SetUseGravity(false);
        Body(*c).SetVelocity({0, 0, 0});
    }
    Step(2);
    const float y = there.transform().position().y;
    ASSERT_LT(y, 19.0f) << "they fell";
    struct Case {
        const char* name;
        glm::vec3 from, dir;  // from 2 beyond it, at the crates' height
    };
    for (const Case& c : {Case{"There", {4, y, 0}, {-1, 0, 0}}, Case{"Moved", {6, y, 0}, {1, 0, 0}},
                          Case{"Later", {20, y, 4}, {0, 0, -1}}}) {
        engine::RaycastHit hit;
        ASSERT_TRUE(physics.Raycast(c.from, c.dir, 10, hit, engine::LayerBit(Layer::Enemy))) << c.name;
        EXPECT_EQ(hit.object->name(), c.name);
        EXPECT_NEAR(hit.distance, 1.75f, 1e-3f) << c.name;
    }
}

// A body moved in code takes the bodies nested below it along at the next step, whether they were
// there when it was shown or were moved under it in code since: the look below a body goes to
// the children it lists as watched, and finds them. The carriers are kinematic, so no write-back
// of theirs lists the riders.
TEST_F(Marks, BodiesNestedBelowABodyMovedInCodeGoWithIt) {
    auto rider = [&](const std::string& name, const glm::vec3& at, GameObject* parent) -> GameObject& {
        GameObject& o = Box(name, at, {0.5f, 0.5f, 0.5f}, Layer::Enemy, parent);
        o.AddComponent<engine::RigidBody>().SetKinematic(true);
        return o;
    };
    auto carrier = [&](const std::string& name, float x, const char* riderThere) -> GameObject& {
        GameObject& o = Box(name, {x, 0, 0}, {1, 1, 1}, Layer::Player);
        if (riderThere) rider(riderThere, {x, 0, 2}, &o);  // before the body is shown
        o.AddComponent<engine::RigidBody>().SetKinematic(true);  // never written back: only the move tells
        return o;
    };
    GameObject& a = carrier("CarrierA", 0, "There");
    GameObject& b = carrier("CarrierB", 10, nullptr);
    GameObject& moved = rider("Moved", {10, 0, 2}, nullptr);
    Step(2);
    moved.SetParent(&b);
    Step(2);
    a.transform().SetPosition({0, 5, 0});
    b.transform().SetPosition({10, 5, 0});
    Step();
    for (const auto& [name, x] : {std::pair{"There", 0.0f}, std::pair{"Moved", 10.0f}}) {
        engine::RaycastHit hit;
        ASSERT_TRUE(physics.Raycast({x, 5, 6}, {0, 0, -1}, 10, hit, engine::LayerBit(Layer::Enemy))) << name;
        EXPECT_EQ(hit.object->name(), name);
        EXPECT_NEAR(hit.distance, 3.75f, 1e-3f) << name;
    }
}

}  // namespace
