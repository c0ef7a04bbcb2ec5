// Clips on rigs: tracks that move, turn, scale, show and tint parts and hold at their ends,
// events that fire once each in time order, events that stop their own animator, and copies
// of a rig that animate their own parts.
#include <glm/gtc/epsilon.hpp>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/Tint.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/Transform.h"
#include "unit/animation/AnimationTestWorld.h"

namespace {

using engine::GameObject;
using testing_support::AnimationTest;
using testing_support::EventLog;
using Log = std::vector<std::string>;

using Clips = AnimationTest;

bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}
bool Near(const glm::vec4& a, const glm::vec4& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}
bool Near(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 1 - 1e-5f;
}

TEST_F(Clips, TracksMoveTurnScaleShowAndTintPartsAndHoldAtTheEnds) {
    engine::Animator& a = Rig("Test/Rig", {"Door", "Arm/Hand", "Lamp"});
    GameObject& rig = a.gameObject();
    GameObject& door = *rig.Find("Door");
    GameObject& hand = *rig.Find("Arm/Hand");
    GameObject& lamp = *rig.Find("Lamp");
    ASSERT_NE(lamp.GetComponent<engine::Tint>(), nullptr)
        << "a colour track gives its part a Tint when bound";

    struct Pose {
        float seconds;  // into the 2 s clip; keys lie between 0.5 and 1.5 s
        glm::vec3 door;
        float yaw;
        glm::vec3 hand;
        bool lampShown;
        glm::vec4 tint;
    };
    const Pose poses[] = {
        {0.0f, {0, 0, 0}, 0, {1, 1, 1}, false, {1, 1, 1, 1}},  // before the first key: its value
        {1.0f, {1, 0, 0}, 45, {2, 1, 1}, true, {1, 0.5f, 0.5f, 0.5f}},  // halfway; the lamp's step
                                                                        // key at 1 s
        {0.75f, {0.5f, 0, 0}, 22.5f, {1.5f, 1, 1}, false, {1, 0.75f, 0.75f, 0.75f}},
        {2.0f, {2, 0, 0}, 90, {3, 1, 1}, true, {1, 0, 0, 0}},  // after the last key: its value
    };
    for (const Pose& p : poses) {
        a.Play("Open", 0, p.seconds / 2.0f);
        world.Frame(0.0f);
        SCOPED_TRACE(p.seconds);
        EXPECT_TRUE(Near(door.transform().localPosition(), p.door));
        EXPECT_TRUE(
            Near(door.transform().localRotation(), engine::QuatFromEulerDegrees({0, p.yaw, 0})));
        EXPECT_TRUE(Near(hand.transform().localScale(), p.hand));
        EXPECT_EQ(lamp.activeSelf(), p.lampShown);
        EXPECT_TRUE(Near(lamp.GetComponent<engine::Tint>()->color, p.tint));
        EXPECT_TRUE(Near(rig.transform().localPosition(), {0, 5, 0}))
            << "path \"\" is the animator's own object";
    }

    // The clip does not loop: past its end the pose holds, and is not written again.
    world.Frame(1.0f);
    door.transform().SetLocalPosition({7, 7, 7});
    world.Frame(1.0f);
    EXPECT_EQ(door.transform().localPosition(), glm::vec3(7, 7, 7));
    EXPECT_GT(a.normalizedTime(), 1.0f);
}

TEST_F(Clips, EveryCrossedEventFiresOnceInTimeOrder) {
    Rig("Test/Events");
    world.Frame(0.0f);
    EXPECT_EQ(log(), Log{"A"}) << "an event at 0 fires when the state is entered";
    world.Frame(0.3f);
    world.Frame(0.1f);
    EXPECT_EQ(log(), (Log{"A", "B"}));
    world.Frame(0.55f);  // to 0.95
    EXPECT_EQ(log(), (Log{"A", "B", "Level:3"})) << "with its argument";
    log().clear();

    world.Frame(0.15f);  // across the loop's end: the end of this play, then the start of the next
    EXPECT_EQ(log(), (Log{"D", "A"}));
    log().clear();

    world.Frame(2.3f);  // 1.1 to 3.4 in one step
    EXPECT_EQ(log(), (Log{"B", "Level:3", "D", "A", "B", "Level:3", "D", "A", "B"}));
    log().clear();

    world.Frame(0.1f);  // two steps around the event at 3.5: it fires in one of them
    world.Frame(0.1f);
    EXPECT_EQ(log(), Log{"Level:3"});
}

TEST_F(Clips, AnEventThatStopsItsAnimatorEndsTheUpdateThere) {
    struct Case {
        const char* onStop;
        bool objectGone;
        bool animatorRuns;  // afterwards
    };
    for (const Case& c :
         {Case{"hide", false, false}, Case{"destroy", true, false}, Case{"disable", false, false},
          Case{"swap", false, true}, Case{"play", false, true}}) {
        SCOPED_TRACE(c.onStop);
        log().clear();
        engine::Animator& a = Rig("Test/Events");
        a.GetComponent<EventLog>()->onStop = c.onStop;
        engine::ObjectRef rig = &a.gameObject();
        a.Play("Trap");
        world.Frame(1.0f);
        EXPECT_EQ(log(), (Log{"A", "Stop"})) << "nothing after the event that stopped it";
        EXPECT_EQ(!rig, c.objectGone);
        if (!rig) continue;
        log().clear();
        world.Frame(1.0f);
        if (!c.animatorRuns) {
            EXPECT_TRUE(log().empty());
        } else if (std::string(c.onStop) == "swap") {
            EXPECT_EQ(a.currentState(), "Idle");
            EXPECT_EQ(a.controllerPath(), "Test/Machine");
        } else {
            EXPECT_EQ(a.currentState(), "Ticks");
            EXPECT_EQ(log(), (Log{"A", "B", "Level:3", "D", "A"}))
                << "Play from the event took effect the next frame";
        }
        world.Destroy(rig.get());
    }
}

TEST_F(Clips, CopiesOfARigShareTheControllerAndAnimateTheirOwnParts) {
    auto rigTemplate = engine::TemplateLoader::FromText(
        R"({"name": "Lift", "components": [{"type": "Animator", "controller": "Test/Rig", "speed": 0.5}],
            "children": [{"name": "Door"}, {"name": "Lamp"}, {"name": "Arm", "children": [{"name": "Hand"}]}]})",
        "test.json", world.resources());
    ASSERT_TRUE(rigTemplate.ok()) << rigTemplate.error();
    GameObject* first = world.Instantiate(**rigTemplate);
    world.Frame(1.0f);                               // 0.5 s into the clip at half speed
    GameObject* second = world.Instantiate(*first);  // a live copy, as the lift ride makes
    world.Frame(1.0f);

    auto* a1 = first->GetComponent<engine::Animator>();
    auto* a2 = second->GetComponent<engine::Animator>();
    ASSERT_TRUE(a2 && a2->hasController());
    EXPECT_EQ(a2->controllerPath(), "Test/Rig");
    EXPECT_EQ(a1->loadedController(), a2->loadedController());
    EXPECT_EQ(a2->speed, 0.5f);
    EXPECT_TRUE(Near(first->Find("Door")->transform().localPosition(), {1, 0, 0}));
    EXPECT_TRUE(Near(second->Find("Door")->transform().localPosition(), {0, 0, 0}))
        << "the copy started over";
    EXPECT_EQ(animation.animatorCount(), 2u);
    world.Destroy(second);
    EXPECT_EQ(animation.animatorCount(), 1u);
}

TEST(AnimationSystem, AnAnimatorOutlivingItsSystemIsLeftWithoutAController) {
    engine::WorldSettings settings;
    settings.contentRoot = STILLFIRE_TEST_FIXTURES "/content";
    engine::World world(settings);
    auto system = std::make_unique<engine::AnimationSystem>(world);
    auto& a = world.CreateObject("Rig").AddComponent<engine::Animator>();
    a.SetController("Test/Events");
    world.Frame(0.0f);
    ASSERT_TRUE(a.hasController());
    system.reset();
    EXPECT_EQ(world.animation(), nullptr);
    EXPECT_FALSE(a.hasController());
    world.Frame(1.0f);  // nothing to advance, nothing dangling
    a.SetBool("Move", true);
    a.Play("Ticks");
    EXPECT_FALSE(a.hasController()) << "with no system there is nothing to load from";
}

}  // namespace
