// Templates as data: fields by name, references inside a template, copies of templates and
// of live objects, calls by name, and errors that name the file, object, component and field.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "unit/engine/Recorder.h"

using engine::GameObject;
using testing_support::Recorder;

namespace {

// Gives each test an empty world and a loader for template text. Nothing enters the world until a
// test instantiates the result, which the test owns through the unique_ptr.
class Templates : public ::testing::Test {
protected:
    // The log is one static vector shared by the whole test program, so entries from earlier tests
    // would otherwise show up here.
    void SetUp() override { Recorder::Log().clear(); }
    engine::Expected<std::unique_ptr<GameObject>> Load(const std::string& json) {
        // The path is the name the error messages begin with, so the expected messages below must
        // use the same one.
        return engine::TemplateLoader::FromText(json, "prefabs/T.json", world.resources());
    }
    engine::World world{engine::WorldSettings{}};
};

// The tree is Rig, Model, Gun, with Gun hidden. A "ref" is a path from the template's root, "."
// being the root itself. "peer" names an object too, but its field holds a component, so it must
// lead to the Recorder on Model.
constexpr const char* kRig = R"({"name":"Rig","tag":"Target","layer":9,"position":[1,2,3],
  "components":[{"type":"Recorder","label":"root","value":7,"target":{"ref":"Model/Gun"},
                 "peer":{"ref":"Model"},"targets":[{"ref":"."},null,{"ref":"Model"}]}],
  "children":[{"name":"Model","components":[{"type":"Recorder","label":"model"}],
               "children":[{"name":"Gun","active":false}]}]})";

TEST_F(Templates, FieldsAndInnerReferencesAreReadAndCopiedIntoTheCopy) {
    auto t = Load(kRig);
    ASSERT_TRUE(t.ok()) << t.error();
    const GameObject& tmpl = **t;
    GameObject* copy = world.Instantiate(tmpl);
    auto* r = copy->GetComponent<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->label, "root");
    EXPECT_EQ(r->value, 7);
    EXPECT_EQ(copy->tag(), "Target");
    EXPECT_EQ(copy->layer(), 9);
    EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(r->target.get(), copy->Find("Model/Gun")) << "points into the copy, not the template";
    EXPECT_EQ(r->peer.get(), copy->Find("Model")->GetComponent<Recorder>());
    ASSERT_EQ(r->targets.size(), 3u);
    EXPECT_EQ(r->targets[0].get(), copy);
    // A null in the list keeps its place as an empty reference, so the entry after it stays at
    // index 2.
    EXPECT_FALSE(r->targets[1]);
    EXPECT_EQ(r->targets[2].get(), copy->Find("Model"));
    EXPECT_FALSE(copy->Find("Model/Gun")->activeSelf());
}

TEST_F(Templates, CopyOfALiveObjectPointsInsideTheCopyAndKeepsOutsideReferences) {
    GameObject& outside = world.CreateObject("Outside");
    GameObject& live = world.CreateObject("Live");
    GameObject& inner = world.CreateObject("Inner", &live);
    auto& r = live.AddComponent<Recorder>();
    r.target = &inner;
    // One reference leads out of the copied tree and one to its root. Copying must redirect those
    // to objects inside the tree, such as Inner and Live, to their counterparts, and leave the one
    // to Outside as it is.
    r.targets = {&outside, &live};
    r.value = 3;
    GameObject* copy = world.Instantiate(live);
    auto* c = copy->GetComponent<Recorder>();
    EXPECT_EQ(c->target.get(), copy->Find("Inner"));
    EXPECT_NE(c->target.get(), &inner);
    EXPECT_EQ(c->targets[0].get(), &outside);
    EXPECT_EQ(c->targets[1].get(), copy);
    EXPECT_EQ(c->value, 3);
}

TEST_F(Templates, MethodsAreCalledByName) {
    GameObject& obj = world.CreateObject("o");
    auto& r = obj.AddComponent<Recorder>();
    EXPECT_EQ(obj.SendMessage("Ping"), 1);
    EXPECT_EQ(obj.SendMessage("Add", engine::MethodArg::Int(4)), 1);
    // An unknown name is no error: the result is 0, where a method that was found and called gives
    // 1.
    EXPECT_EQ(obj.SendMessage("NoSuchMethod"), 0);
    EXPECT_EQ(r.value, 4);
    // Add writes nothing to the log, so the entry from Ping is still the last one, after those the
    // component's creation may have left.
    EXPECT_EQ(Recorder::Log().back(), "r:Ping");
}

TEST_F(Templates, BadTemplatesNameWhereTheFaultIs) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Messages give an object as its path from the root: "." for the root, "B/C" for a grandchild.
    // Each case has a single fault. A string "3" is not turned into a number, and a misspelt field
    // or member is refused instead of skipped. The reference "B/X" is looked up from the root A,
    // although the component holding it sits on C.
    const Case cases[] = {
        {"{", "prefabs/T.json: not valid JSON"},
        {R"({"children":[]})", "prefabs/T.json: the root must be an object with a \"name\" string"},
        {R"({"name":"A","children":[{"name":"B","components":[{"type":"Nope"}]}]})",
         "prefabs/T.json: object \"B\" has a component of unknown type \"Nope\""},
        {R"({"name":"A","components":[{"type":"Recorder","value":"3"}]})",
         "prefabs/T.json: object \".\": component \"Recorder\": field \"value\" must be an integer"},
        {R"({"name":"A","components":[{"type":"Recorder","valeu":3}]})",
         "prefabs/T.json: object \".\": component \"Recorder\" has no field \"valeu\""},
        {R"({"name":"A","children":[{"name":"B","children":[{"name":"C","components":[
            {"type":"Recorder","target":{"ref":"B/X"}}]}]}]})",
         "prefabs/T.json: object \"B/C\": component \"Recorder\": field \"target\" refers to \"B/X\", which is not "
         "an object of this template"},
        {R"({"name":"A","components":[{"type":"Recorder","peer":{"ref":"B"}}],"children":[{"name":"B"}]})",
         "prefabs/T.json: object \".\": component \"Recorder\": field \"peer\" refers to \"B\", which has no "
         "component of the field's type"},
        {R"({"name":"A","position":[1,2]})", "prefabs/T.json: object \".\" member \"position\" must be an array of 3 numbers"},
        {R"({"name":"A","colour":[1,2,3]})", "prefabs/T.json: object \".\" has an unknown member \"colour\""},
    };
    for (const Case& c : cases) {
        auto t = Load(c.json);
        ASSERT_FALSE(t.ok()) << c.json;
        // The whole message is compared, so a change of wording in the loader has to be made in
        // the cases too.
        EXPECT_EQ(t.error(), c.message);
    }
    // The log is emptied only in SetUp, so this one check covers all the cases above.
    EXPECT_TRUE(Recorder::Log().empty()) << "a failed load runs no callbacks";
}

TEST_F(Templates, LookupsByNamePathTypeAndTag) {
    auto t = Load(kRig);
    ASSERT_TRUE(t.ok());
    GameObject* rig = world.Instantiate(**t);
    GameObject* model = rig->Find("Model");
    // Gun is hidden, yet a lookup that starts from an object in its tree still finds it; only the
    // search across the world further down passes it over.
    EXPECT_EQ(rig->Find("Model/Gun"), model->Find("Gun"));
    EXPECT_EQ(rig->Find("Gun"), nullptr) << "a name finds direct children only";
    EXPECT_EQ(rig->FindInDescendants("Gun"), model->Find("Gun"));
    // The search upwards begins with the object itself, so Model gives its own Recorder; Gun has
    // none and gets Model's.
    EXPECT_EQ(model->GetComponentInParent<Recorder>(), model->GetComponent<Recorder>());
    EXPECT_EQ(rig->Find("Model/Gun")->GetComponentInParent<Recorder>(), model->GetComponent<Recorder>());
    std::vector<Recorder*> all;
    rig->GetComponentsInChildren<Recorder>(all);
    // Rig and Model carry one each, and Gun has no components.
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(world.FindWithTag("Target"), rig);
    EXPECT_EQ(world.Find("Gun"), nullptr) << "hidden objects are not found across the scene";
    EXPECT_EQ(world.Find("Model"), model);
}

}  // namespace

namespace {

// The nested template is loaded by path, so this test needs a second world whose content root is
// the fixtures folder; the fixture's own world has default settings. The entry for Crate then adds
// a child, moves the object and edits a component, all on top of what Nested/Box brings.
TEST_F(Templates, ANestedTemplateIsCopiedInAndItsComponentsTakeTheFieldsGivenOnTop) {
    engine::WorldSettings settings;
    settings.contentRoot = STILLFIRE_TEST_FIXTURES "/content";
    engine::World fixtures(settings);
    auto scene = engine::TemplateLoader::FromText(
        R"({"name":"Scene","children":[{"name":"Crate","template":"Nested/Box","position":[4,0,0],
            "children":[{"name":"Lid"}],
            "components":[{"type":"Recorder","label":"extra","target":{"ref":"Crate/Lid"}}]}]})",
        "prefabs/Scene.json", fixtures.resources());
    ASSERT_TRUE(scene.ok()) << scene.error();
    const GameObject* crate = (*scene)->Find("Crate");
    ASSERT_NE(crate, nullptr);
    std::vector<Recorder*> recorders;
    crate->GetComponentsInChildren<Recorder>(recorders, true);
    // Had the entry added a component instead, there would be two: the one from Nested/Box and the
    // one labelled "extra".
    ASSERT_EQ(recorders.size(), 1u) << "an entry of a type the nested template has edits that component";
    EXPECT_EQ(recorders[0]->label, "extra");
    EXPECT_EQ(recorders[0]->value, 2) << "fields not given keep the nested template's values";
    // The reference is written from the Scene root as "Crate/Lid", and it reaches a child that the
    // scene adds, not one that belongs to the nested template.
    EXPECT_EQ(recorders[0]->target.get(), crate->Find("Lid"));
    EXPECT_EQ(crate->transform().localPosition(), glm::vec3(4, 0, 0));
    // The scene was never instantiated, and building it, with the nested copy inside, must run no
    // callbacks.
    EXPECT_TRUE(Recorder::Log().empty());
}

}  // namespace
