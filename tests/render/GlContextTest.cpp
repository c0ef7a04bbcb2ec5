// The render tests run twice, once on each kind of context the window can open (ctest's
// `render` with STILLFIRE_GL=gl, `render_gles` with STILLFIRE_GL=gles), against the same
// golden pictures: this holds that each run really has the context it is named for.
#include <cstdlib>
#include <string>

#include <SDL.h>

#include <gtest/gtest.h>

#include "OffscreenGl.h"

namespace {

constexpr unsigned kGlVersion = 0x1F02;  // GL_VERSION

std::string VersionString() {
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = get ? get(kGlVersion) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

TEST(GlContext, TheWindowOpensTheKindOfContextAskedFor) {
    const char* asked = std::getenv("STILLFIRE_GL");
    if (!asked || !*asked) GTEST_SKIP() << "STILLFIRE_GL is not set: the window picks the context itself";
    std::unique_ptr<engine::Window> window;
    ASSERT_TRUE(render_test::OpenWindow(window));
    const std::string version = VersionString();
    if (std::string(asked) == "gles") {
        EXPECT_TRUE(window->isGles());
        EXPECT_EQ(version.rfind("OpenGL ES 3.", 0), 0u) << version;
    } else {
        EXPECT_FALSE(window->isGles());
        EXPECT_EQ(version.find("OpenGL ES"), std::string::npos) << version;
        EXPECT_FALSE(version.empty());
    }
}

}  // namespace
