// Controller files: strict reading with the file and the member in every message, loading by
// path under the content root, one parse per file, and bad files or rigs reported once.
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimatorController.h"
#include "unit/animation/AnimationTestWorld.h"

namespace {

using nlohmann::json;
using testing_support::AnimationTest;

// The base that the fault cases edit by index, so the order of its members matters: transitions[0]
// tests the bool Move, transitions[1] the trigger Shoot, and states[1] is Close. The events of
// Close stand out of time order, 1.5 before 1, so that sorting them has a visible effect.
const char* const kValid = R"({
  "parameters": {"Move": "bool", "Shoot": "trigger"},
  "layers": [{"name": "Base", "default": "Idle",
    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Close", "clip": "Close", "speed": 1.5}],
    "transitions": [{"from": "Idle", "to": "Close", "conditions": [{"parameter": "Move", "equals": true}]},
                    {"from": "Any", "to": "Idle", "conditions": [{"parameter": "Shoot"}], "exitTime": 0.5}]}],
  "clips": {
    "Idle": {"length": 1, "loop": true},
    "Close": {"length": 2,
      "tracks": [{"path": "Door", "property": "position", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}],
      "events": [{"time": 1.5, "method": "Shut"}, {"time": 1, "method": "Level", "int": 3}]}}})";

TEST(ControllerFile, AValidFileBecomesTypedData) {
    auto c = engine::ParseAnimatorController(kValid, "animations/Ok.json");
    ASSERT_TRUE(c.ok()) << c.error();
    const engine::AnimatorController& ctl = **c;
    ASSERT_EQ(ctl.parameters.size(), 2u);
    // FindParameter returns an index into parameters, so the test does not depend on the order in
    // which the parser stores the members of the JSON object.
    EXPECT_EQ(ctl.parameters[ctl.FindParameter("Shoot")].kind, engine::ParameterKind::Trigger);
    const engine::AnimatorLayer& base = ctl.layers.at(0);
    EXPECT_EQ(base.states[1].speed, 1.5f);
    // "Any" names no entry in states; as a source it is turned into the kAnyState marker instead
    // of a state index.
    EXPECT_EQ(base.transitions[1].from, engine::AnimatorTransition::kAnyState);
    EXPECT_TRUE(base.transitions[1].hasExitTime);
    const engine::AnimationClip& close = ctl.clips[ctl.FindClip("Close")];
    ASSERT_EQ(close.events.size(), 2u);
    // Level at 1 s is written second in the file, after Shut at 1.5 s, so finding it at index 0
    // shows that the parser sorted the events.
    EXPECT_EQ(close.events[0].method, "Level") << "events are kept in time order";
    EXPECT_EQ(close.events[0].arg.i, 3);
    // The count covers the whole controller: Close has one track, on Door, and Idle has none.
    EXPECT_EQ(ctl.trackCount, 1);
}

TEST(ControllerFile, TheExampleInTheFormatPageIsAValidController) {
    // The page is reached from the fixture folder, two levels up and then into docs, so moving
    // either folder breaks this path.
    std::ifstream in(STILLFIRE_TEST_FIXTURES "/../../docs/ANIMATION.md");
    ASSERT_TRUE(in) << "docs/ANIMATION.md";
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string doc = ss.str();
    // Takes the first json block of the page, so an example of another kind placed above it would
    // be parsed in its stead.
    const size_t start = doc.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    // The 8 is the length of the opening fence with its newline: three backticks, four letters and
    // the line break. Searching from there keeps the opening fence from being found as the closing
    // one.
    const size_t end = doc.find("```", start + 8);
    auto c = engine::ParseAnimatorController(doc.substr(start + 8, end - start - 8),
                                             "animations/Lifts/EndLift.json");
    EXPECT_TRUE(c.ok()) << c.error();
}

// One way to spoil the valid controller: change edits the parsed JSON in place, and message is the
// exact text expected after the file name.
struct BadCase {
    const char* name;
    std::function<void(json&)> change;
    const char* message;  // after "animations/Bad.json: "
};

TEST(ControllerFile, FaultsNameTheFileAndTheMember) {
    // These three helpers return references, spelled out as json&, because a lambda with a deduced
    // return type would hand back a copy and the edits would never reach the document being
    // tested.
    auto transition = [](json& j) -> json& { return j["layers"][0]["transitions"][0]; };
    auto track = [](json& j) -> json& { return j["clips"]["Close"]["tracks"][0]; };
    // Index 0 is the place in the file, which is Shut at 1.5 s, not the place after sorting. The
    // messages count in the same way, so an event moved to 3 s is still reported as events[0].
    auto event = [](json& j) -> json& { return j["clips"]["Close"]["events"][0]; };
    const BadCase cases[] = {
        {"unknown top member", [](json& j) { j["layer"] = json::array(); },
         "unknown member \"layer\""},
        {"no layers", [](json& j) { j.erase("layers"); }, "missing member \"layers\""},
        {"parameter type", [](json& j) { j["parameters"]["Move"] = "float"; },
         "parameters.Move: unknown type \"float\" (a parameter is \"bool\" or \"trigger\")"},
        {"unknown parameter", [&](json& j) { transition(j)["conditions"][0]["parameter"] = "Mov"; },
         "layers[0].transitions[0].conditions[0]: unknown parameter \"Mov\""},
        {"bool without equals", [&](json& j) { transition(j)["conditions"][0].erase("equals"); },
         "layers[0].transitions[0].conditions[0]: the bool \"Move\" needs \"equals\": true or "
         "false"},
        {"trigger with equals",
         [&](json& j) { j["layers"][0]["transitions"][1]["conditions"][0]["equals"] = true; },
         "layers[0].transitions[1].conditions[0]: the trigger \"Shoot\" takes no \"equals\" (it "
         "holds while set)"},
        {"unknown target state", [&](json& j) { transition(j)["to"] = "Clse"; },
         "layers[0].transitions[0].to: unknown state \"Clse\""},
        {"unknown source state", [&](json& j) { transition(j)["from"] = "Idel"; },
         "layers[0].transitions[0].from: unknown state \"Idel\""},
        {"to Any", [&](json& j) { transition(j)["to"] = "Any"; },
         "layers[0].transitions[0].to: \"Any\" can only be the source of a transition"},
        {"never waits", [&](json& j) { transition(j).erase("conditions"); },
         "layers[0].transitions[0]: has neither conditions nor an exitTime, so it would fire at "
         "once"},
        {"unknown state member", [](json& j) { j["layers"][0]["states"][1]["sped"] = 1; },
         "layers[0].states[1]: unknown member \"sped\""},
        {"negative speed", [](json& j) { j["layers"][0]["states"][1]["speed"] = -1; },
         "layers[0].states[1].speed: must be a number >= 0"},
        {"unknown clip", [](json& j) { j["layers"][0]["states"][1]["clip"] = "Closed"; },
         "layers[0].states[1].clip: unknown clip \"Closed\""},
        {"unknown default", [](json& j) { j["layers"][0]["default"] = "Open"; },
         "layers[0].default: unknown state \"Open\""},
        {"state named Any", [](json& j) { j["layers"][0]["states"][1]["name"] = "Any"; },
         "layers[0].states[1].name: \"Any\" is kept for transitions from every state"},
        {"zero length", [](json& j) { j["clips"]["Idle"]["length"] = 0; },
         "clips.Idle.length: must be a number above 0"},
        {"key with two numbers", [&](json& j) { track(j)["keys"][0] = json::parse("[0, [0, 0]]"); },
         "clips.Close.tracks[0].keys[0]: must be [time, [x, y, z]]"},
        {"key not a pair", [&](json& j) { track(j)["keys"][1] = 1; },
         "clips.Close.tracks[0].keys[1]: a key is [time, value]"},
        {"keys out of order",
         [&](json& j) {
             // Both times stay inside the 2 s clip, so the order is the only fault: 0.5 is
             // accepted as the first key, then 0.25 is smaller than it and the second key is
             // named.
             track(j)["keys"][0][0] = 0.5;
             track(j)["keys"][1][0] = 0.25;
         },
         "clips.Close.tracks[0].keys[1]: time 0.25 comes before the previous key's 0.5 (keys are "
         "sorted by time)"},
        {"key past the end", [&](json& j) { track(j)["keys"][1][0] = 2.5; },
         "clips.Close.tracks[0].keys[1]: time 2.5 lies outside the clip (0 to 2)"},
        {"active key", [&](json& j) { track(j)["property"] = "active"; },
         "clips.Close.tracks[0].keys[0]: must be [time, true or false]"},
        {"colour with three", [&](json& j) { track(j)["property"] = "color"; },
         "clips.Close.tracks[0].keys[0]: must be [time, [r, g, b, a]]"},
        {"unknown property", [&](json& j) { track(j)["property"] = "colour"; },
         "clips.Close.tracks[0].property: unknown property \"colour\" (\"position\", \"rotation\", "
         "\"scale\", "
         "\"active\" or \"color\")"},
        {"empty path part", [&](json& j) { track(j)["path"] = "Door//Hinge"; },
         "clips.Close.tracks[0].path: \"Door//Hinge\" has an empty part"},
        {"same track twice", [&](json& j) { j["clips"]["Close"]["tracks"].push_back(track(j)); },
         "clips.Close.tracks[1]: animates position of \"Door\" again (see clips.Close.tracks[0])"},
        {"event past the end", [&](json& j) { event(j)["time"] = 3; },
         "clips.Close.events[0].time: 3 lies outside the clip (0 to 2)"},
        {"event with two arguments",
         [&](json& j) {
             // Shut carries no argument in the valid file, so both have to be added to reach the
             // conflict.
             event(j)["int"] = 1;
             event(j)["string"] = "x";
         },
         "clips.Close.events[0]: takes one argument, not both \"int\" and \"string\""},
        {"event int not whole", [&](json& j) { event(j)["int"] = 1.5; },
         "clips.Close.events[0].int: must be an integer"},
        {"event without method", [&](json& j) { event(j).erase("method"); },
         "clips.Close.events[0]: missing member \"method\""},
    };
    for (const BadCase& c : cases) {
        // Parsed afresh for each case, so one case's edit cannot leak into the next and every
        // document holds only its own change.
        json j = json::parse(kValid);
        c.change(j);
        // The edited document goes back to text, so the case passes through the same entry point
        // as the valid file, JSON reading included.
        auto parsed = engine::ParseAnimatorController(j.dump(), "animations/Bad.json");
        ASSERT_FALSE(parsed.ok()) << c.name;
        // The whole message is compared, not a part of it, so rewording an error in the parser
        // means changing its row in the table as well.
        EXPECT_EQ(parsed.error(), std::string("animations/Bad.json: ") + c.message) << c.name;
    }
    // Not JSON at all, and a number too large to hold (found by the fuzzer: it ended the game).
    for (const char* text : {"{\"layers\": [", "{\"parameters\": 7.7e99999}"}) {
        auto notJson = engine::ParseAnimatorController(text, "animations/Bad.json");
        ASSERT_FALSE(notJson.ok()) << text;
        // An rfind that may only match at position 0 is a test for a prefix. What follows the
        // prefix is left open, so the detail of the JSON error is not pinned here.
        EXPECT_EQ(notJson.error().rfind("animations/Bad.json: not valid JSON: ", 0), 0u) << notJson.error();
    }
}

using ControllerFiles = AnimationTest;

TEST_F(ControllerFiles, LoadedByPathOnceAndOnlyFromInsideTheContentRoot) {
    auto machine = animation.LoadController("Test/Machine");
    ASSERT_TRUE(machine.ok()) << machine.error();
    EXPECT_EQ((*machine)->path, "Test/Machine");
    EXPECT_EQ((*machine)->fileName, "animations/Test/Machine.json");
    // Compares the loaded pointers, not the contents, so a second parse of the same file would
    // fail here even if it gave equal data.
    EXPECT_EQ(*animation.LoadController("Test/Machine"), *machine);

    auto missing = animation.LoadController("Test/Nope");
    ASSERT_FALSE(missing.ok());
    // The caller passed only Test/Nope; the message has to show the expanded file name, with the
    // animations folder and the json ending.
    EXPECT_NE(missing.error().find("animations/Test/Nope.json"), std::string::npos)
        << missing.error();
    auto outside = animation.LoadController("../prefabs/Holder");
    ASSERT_FALSE(outside.ok());
    EXPECT_NE(outside.error().find("leaves the content root"), std::string::npos)
        << outside.error();
}

TEST_F(ControllerFiles, ABadFileIsReportedOnceAndItsAnimatorsStayWithoutAController) {
    const std::string expected =
        "animations/Test/Broken.json: layers[0].transitions[0].conditions[0]: unknown parameter "
        "\"Mov\"";
    // Capturing starts before the rigs are built, because Rig sets the controller at once and a
    // report made at that moment would otherwise be missed.
    testing::internal::CaptureStderr();
    engine::Animator& first = Rig("Test/Broken");
    engine::Animator& second = Rig("Test/Broken");
    world.Frame(0.02f);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(first.hasController());
    EXPECT_FALSE(second.hasController());
    // The path that was asked for is kept although nothing could be loaded from it.
    EXPECT_EQ(first.controllerPath(), "Test/Broken");
    // First and last occurrence at the same position means the text does not appear twice. It
    // would also hold if the text were absent, as both searches then give npos, so the next check
    // is needed to prove that it was reported.
    EXPECT_EQ(err.find(expected), err.rfind(expected)) << err;
    EXPECT_NE(err.find(expected + " (Animator on object \"Rig\""), std::string::npos) << err;

    // Asking again after the failure still returns the error, this time without the note about the
    // Animator's object that the logged line carries.
    auto again = animation.LoadController("Test/Broken");
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error(), expected) << "the validator gets the same message";
}

TEST_F(ControllerFiles, ARigMissingAPartIsReportedOnceAndTheRestAnimates) {
    testing::internal::CaptureStderr();
    engine::Animator& a = Rig("Test/Rig", {"Lamp", "Arm/Hand"});
    // A second rig with the same missing part: a report made per rig instead of per controller
    // would print the line twice and fail the check below.
    Rig("Test/Rig", {"Lamp", "Arm/Hand"});
    // One step of 2 s carries the clip to its end, where the scale track holds its last key. That
    // is why the hand can be compared with exactly (3, 1, 1) below.
    world.Frame(2.0f);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string expected =
        "animations/Test/Rig.json: clips.Open.tracks[0]: object \"Rig\" has no part \"Door\"; the "
        "track is skipped";
    EXPECT_NE(err.find(expected), std::string::npos) << err;
    EXPECT_EQ(err.find(expected), err.rfind(expected)) << err;
    // The missing Door is the clip's first track, so a scaled hand shows that the skipped track
    // did not stop the others from being bound and played.
    EXPECT_EQ(a.gameObject().Find("Arm/Hand")->transform().localScale(), glm::vec3(3, 1, 1));
}

}  // namespace
