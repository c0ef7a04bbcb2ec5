// Resources: templates and texts by path, templates that name templates, and paths that try
// to leave the content root.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/World.h"
#include "unit/engine/Recorder.h"

namespace {

// The Holder fixture uses this component's single field to name another template.
struct TemplateHolder : engine::Component {
    engine::TemplateRef prefab;
};
const bool registered = engine::RegisterComponent<TemplateHolder>("TemplateHolder").Field("prefab", &TemplateHolder::prefab);

engine::WorldSettings FixtureContent() {
    engine::WorldSettings s;
    // The macro has to expand to a string literal, because it is joined to "/content" at compile
    // time.
    s.contentRoot = STILLFIRE_TEST_FIXTURES "/content";
    return s;
}

TEST(Resources, TemplatesAndTextsLoadByPathOnce) {
    engine::World world(FixtureContent());
    auto box = world.resources().LoadTemplate("Nested/Box");
    ASSERT_TRUE(box.ok()) << box.error();
    EXPECT_EQ((*box)->name(), "Box");
    EXPECT_EQ(*world.resources().LoadTemplate("Nested/Box"), *box) << "parsed once, then kept";

    auto holder = world.resources().LoadTemplate("Holder");
    ASSERT_TRUE(holder.ok()) << holder.error();
    // The field must lead to the very object loaded by path above, so a template named by another
    // template and one asked for directly share one copy.
    EXPECT_EQ((*holder)->GetComponent<TemplateHolder>()->prefab.get(), *box);

    auto text = world.resources().LoadText("Note");
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(*text, "{\"hello\": 1}\n");
}

TEST(Resources, MissingAndSelfContainingTemplatesFailClearly) {
    engine::World world(FixtureContent());
    auto missing = world.resources().LoadTemplate("Nope");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("template \"Nope\""), std::string::npos) << missing.error();
    auto loop = world.resources().LoadTemplate("Loop");
    ASSERT_FALSE(loop.ok());
    // A template that names itself has to end in an error; following the name each time would
    // never finish.
    EXPECT_NE(loop.error().find("contains itself"), std::string::npos) << loop.error();
}

TEST(Resources, PathsThatLeaveTheContentRootAreRefused) {
    engine::World world(FixtureContent());
    // Some of these would stay inside the root if resolved, such as "a//b" and "./x", but are
    // refused for their form. "Nested/../../x" goes down one folder and up two, so it ends above
    // the root.
    for (const char* path : {"../secret", "Nested/../../x", "/etc/passwd", "a\\b", "", "a//b", "./x", "C:x"}) {
        EXPECT_FALSE(engine::Resources::CheckPath(path).ok()) << path;
        EXPECT_FALSE(world.resources().LoadTemplate(path).ok()) << path;
        EXPECT_FALSE(world.resources().LoadText(path).ok()) << path;
        EXPECT_FALSE(world.resources().ResolveFile(path).ok()) << path;
    }
    auto refused = world.resources().LoadText("../../../etc/passwd");
    // The loads in the loop would fail for a file that does not exist too, so the message is
    // checked to show that the path was the reason.
    EXPECT_NE(refused.error().find("leaves the content root"), std::string::npos) << refused.error();
    EXPECT_TRUE(engine::Resources::CheckPath("LevelScene/Level0_1").ok());
}

}  // namespace
