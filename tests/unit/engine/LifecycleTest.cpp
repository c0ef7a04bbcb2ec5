// The order in which components hear about their lives: activation, copy, frames, hiding and
// destruction, scene loads, and templates that never hear anything.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "unit/engine/Recorder.h"

using engine::GameObject;
using engine::World;
using testing_support::Recorder;

namespace {

// Drives a world by hand and compares the lines that Recorder components write with the exact
// order expected. The log is shared by every recorder, so it is emptied before each test, and
// tests empty it again midway to look at one stage alone. Objects come either from JSON templates,
// which the fixture keeps, or straight from the world.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { Recorder::Log().clear(); }
    std::vector<std::string>& log() { return Recorder::Log(); }
    // The returned reference stays good while more templates are added: the vector may move its
    // pointers, but the objects they own stay put.
    const GameObject& Template(const char* json) {
        auto t = engine::TemplateLoader::FromText(json, "test.json", world.resources());
        EXPECT_TRUE(t.ok()) << (t.ok() ? "" : t.error());
        templates.push_back(std::move(t.value()));
        return *templates.back();
    }
    World world{engine::WorldSettings{}};
    // Declared after the world so that it is destroyed before it, as members go in reverse order;
    // the templates were loaded with that world's resources.
    std::vector<std::unique_ptr<GameObject>> templates;
};

using Log = std::vector<std::string>;

// Two orders are pinned down. Creation finishes one object before the next, so a is created and
// shown before b is created. Frames and destruction go stage by stage across the whole tree, so b
// is hidden before a is destroyed.
TEST_F(Lifecycle, CopyFrameAndDestroyRunEveryCallbackInOrder) {
    const GameObject& t = Template(R"({"name":"A","components":[{"type":"Recorder","label":"a"}],
        "children":[{"name":"B","components":[{"type":"Recorder","label":"b"}]}]})");
    EXPECT_TRUE(log().empty()) << "a template never receives callbacks";

    GameObject* copy = world.Instantiate(t);
    EXPECT_EQ(log(), (Log{"a:create", "a:show", "b:create", "b:show"})) << "both inside the copy call";
    log().clear();

    // 0.02 s is exactly one physics step, which is why each recorder logs one step.
    world.Frame(0.02f);
    EXPECT_EQ(log(), (Log{"a:first", "b:first", "a:step", "b:step", "a:frame", "b:frame", "a:late", "b:late"}));
    log().clear();

    // The reference turns false when its object dies, while the raw pointer would dangle, so only
    // the reference may be tested afterwards.
    engine::ObjectRef ref = copy;
    world.Destroy(copy);  // outside a frame: at once
    EXPECT_EQ(log(), (Log{"a:hide", "b:hide", "a:destroy", "b:destroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestructionInsideAFrameWaitsForItsEnd) {
    GameObject& obj = world.CreateObject("victim");
    auto& r = obj.AddComponent<Recorder>();
    r.label = "v";
    struct Killer : engine::Component {
        engine::ObjectRef victim;
        bool sawVictimAfterDestroy = false;
        bool done = false;
        void OnFrame() override {
            // Runs once only: on the second frame the victim is already gone.
            if (done) return;
            done = true;
            world().Destroy(victim.get());
            // Taken inside the same callback, right after the request, to prove that the object
            // outlives the call that destroys it.
            sawVictimAfterDestroy = static_cast<bool>(victim);
        }
    };
    auto& killer = world.CreateObject("killer").AddComponent<Killer>();
    killer.victim = &obj;
    engine::ObjectRef ref = &obj;
    world.Frame(0.01f);  // first frames only run now
    world.Frame(0.01f);
    EXPECT_TRUE(killer.sawVictimAfterDestroy) << "still there for the rest of the frame";
    EXPECT_FALSE(ref) << "gone once the frame ended";
    EXPECT_EQ(log().back(), "v:destroy");
}

// A component hears show only when its object and all its ancestors are active, and create comes
// with the first such moment. Switching the parent leaves the child's own flag alone, so the child
// returns with it.
TEST_F(Lifecycle, ShowAndHideFollowActivationOfAncestors) {
    GameObject& parent = world.CreateObject("p");
    GameObject& child = world.CreateObject("c", &parent);
    child.SetActive(false);
    child.AddComponent<Recorder>().label = "c";
    EXPECT_TRUE(log().empty()) << "not created while hidden";

    parent.SetActive(false);
    child.SetActive(true);  // still hidden: its parent is
    EXPECT_TRUE(log().empty());
    parent.SetActive(true);
    EXPECT_EQ(log(), (Log{"c:create", "c:show"}));
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(log(), (Log{"c:create", "c:show", "c:hide", "c:show"})) << "created once, shown each time";
}

TEST_F(Lifecycle, SceneLoadCreatesEverythingBeforeAnyFirstFrame) {
    const GameObject& scene = Template(R"({"name":"Scene","children":[
        {"name":"One","components":[{"type":"Recorder","label":"1"}]},
        {"name":"Two","components":[{"type":"Recorder","label":"2","target":{"ref":"One"}}]}]})");
    GameObject& keeper = world.CreateObject("keeper");
    keeper.AddComponent<Recorder>().label = "k";
    world.DontDestroyOnLoad(keeper);
    GameObject& old = world.CreateObject("old");
    old.AddComponent<Recorder>().label = "o";
    // Drops the create and show lines of the two objects already there, so the log holds only the
    // load and the frame after it.
    log().clear();

    world.LoadScene(scene);
    // A millisecond is too short for a 0.02 s step, so no step lines appear. The kept object comes
    // first in each stage because it was there before the loaded ones.
    world.Frame(0.001f);
    EXPECT_EQ(log(), (Log{"o:hide", "o:destroy", "1:create", "1:show", "2:create", "2:show", "k:first", "1:first",
                          "2:first", "k:frame", "1:frame", "2:frame", "k:late", "1:late", "2:late"}));
    GameObject* two = world.Find("Two");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->GetComponent<Recorder>()->target.get(), world.Find("One"))
        << "references between roots of a scene point at the loaded copies";
    EXPECT_EQ(world.Find("keeper"), &keeper);
}

TEST_F(Lifecycle, HiddenBeforeItsFirstFrameStartsWhenShownAgain) {
    GameObject& obj = world.CreateObject("o");
    obj.SetActive(false);
    obj.AddComponent<Recorder>().label = "o";
    obj.SetActive(true);
    obj.SetActive(false);
    // This frame passes while the object is hidden and must leave no line; the first frame is held
    // back, not lost, and runs once after the object is shown.
    world.Frame(0.001f);
    obj.SetActive(true);
    world.Frame(0.001f);
    world.Frame(0.001f);
    EXPECT_EQ(log(), (Log{"o:create", "o:show", "o:hide", "o:show", "o:first", "o:frame", "o:late", "o:frame",
                          "o:late"}));
}

// The object itself is active, so create arrives at once; only show waits for the component to be
// enabled.
TEST_F(Lifecycle, DisabledComponentIsCreatedButNotShown) {
    const GameObject& t = Template(R"({"name":"A","components":[{"type":"Recorder","label":"a","enabled":false}]})");
    GameObject* copy = world.Instantiate(t);
    EXPECT_EQ(log(), (Log{"a:create"}));
    copy->GetComponent<Recorder>()->SetEnabled(true);
    EXPECT_EQ(log(), (Log{"a:create", "a:show"}));
}

TEST_F(Lifecycle, TimeScaleDecidesHowManyStepsAFrameRuns) {
    GameObject& obj = world.CreateObject("o");
    obj.AddComponent<Recorder>();
    // A frame of no length gets the first frame over with and adds no time that could count
    // towards a step.
    world.Frame(0.0f);  // first frame
    struct Case {
        float scale;
        float frame;
        int frames;
        int64_t steps;
    };
    // Steps are scaled time divided by 0.02 s: 100 frames of 0.02 at scale 0.1 make 0.2 s, so 10
    // steps, and 10 frames of 0.01 make 0.1 s, so 5. One frame of a full second would ask for 50
    // and is held to the limit per frame.
    for (Case c : {Case{1.0f, 0.02f, 10, 10}, Case{0.0f, 0.02f, 10, 0}, Case{0.1f, 0.02f, 100, 10},
                   Case{1.0f, 0.01f, 10, 5}, Case{1.0f, 1.0f, 1, engine::Time::kMaxStepsPerFrame}}) {
        // The counter runs on through all cases, so each one is judged by its increase.
        const int64_t before = world.time().stepCount;
        world.time().timeScale = c.scale;
        for (int i = 0; i < c.frames; ++i) world.Frame(c.frame);
        EXPECT_EQ(world.time().stepCount - before, c.steps) << "scale " << c.scale << " frame " << c.frame;
    }
}

}  // namespace
