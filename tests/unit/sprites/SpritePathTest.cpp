// A sprite's name is a resource path like every other: a name that would lead outside the
// generated pictures (a tampered template or table) opens nothing there, and the reason says why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/PngWriter.h"
#include "engine/render/SpriteTextures.h"

namespace {

namespace fs = std::filesystem;

TEST(SpritePaths, ANameThatLeavesThePicturesOpensNothingOutside) {
    const fs::path root = fs::temp_directory_path() / ("stillfire-sprite-paths-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "generated" / "sprites" / "UI");
    const std::vector<uint8_t> pixels(4 * 6 * 4, 255);
    ASSERT_TRUE(engine::WritePng(root / "generated" / "sprites" / "UI" / "Inside.png", 4, 6, pixels));
    ASSERT_TRUE(engine::WritePng(root / "Outside.png", 4, 6, pixels));  // beside the pictures' folder
    const fs::path generated = root / "generated";

    ASSERT_EQ(engine::SpriteTextures::PixelSize(generated, "UI/Inside"), glm::ivec2(4, 6));
    for (const char* name : {"../../Outside", "UI/../../../Outside", "/tmp/Outside", "UI//Inside", "./UI/Inside"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(engine::SpriteTextures::PixelSize(generated, name).has_value());
        const auto path = engine::SpriteTextures::PathOf(generated, name);
        ASSERT_FALSE(path.ok());
        EXPECT_NE(path.error().find(name), std::string::npos) << path.error();
    }
    fs::remove_all(root);
}

}  // namespace
