// The sprites drawn at build time: every SVG under content/sprites has its PNG at the size it
// declares, and every sprite a prefab names has a source.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kSources = fs::path(STILLFIRE_CONTENT_DIR) / "sprites";
const fs::path kGenerated = fs::path(STILLFIRE_GENERATED_DIR) / "sprites";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Size {
    int width = 0;
    int height = 0;
};

// The size the <svg> root declares, in whole pixels; {0, 0} when it declares none.
Size DeclaredSize(const std::string& svg) {
    std::smatch root;
    if (!std::regex_search(svg, root, std::regex("<svg[^>]*>"))) return {};
    const std::string tag = root.str();
    std::smatch w, h;
    if (!std::regex_search(tag, w, std::regex("\\swidth=\"([0-9]+)\"")) ||
        !std::regex_search(tag, h, std::regex("\\sheight=\"([0-9]+)\"")))
        return {};
    return {std::stoi(w[1]), std::stoi(h[1])};
}

// Width and height from the PNG's IHDR chunk; {0, 0} when the file is not a PNG.
Size PngSize(const fs::path& path) {
    const std::string data = ReadFile(path);
    static const std::string kSignature = "\x89PNG\r\n\x1a\n";
    if (data.size() < 24 || data.compare(0, 8, kSignature) != 0 || data.compare(12, 4, "IHDR") != 0)
        return {};
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(data[at + i]);
        return static_cast<int>(v);
    };
    return {be32(16), be32(20)};
}

void CollectSpriteNames(const nlohmann::json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it.key() == "sprite" && it.value().is_string()) out.insert(it.value().get<std::string>());
            else CollectSpriteNames(it.value(), out);
        }
    } else if (node.is_array()) {
        for (const auto& item : node) CollectSpriteNames(item, out);
    }
}

TEST(SpriteAssets, EverySvgHasItsPngAtTheDeclaredSize) {
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
        if (entry.path().extension() != ".svg") continue;
        ++count;
        const fs::path rel = fs::relative(entry.path(), kSources);
        const Size declared = DeclaredSize(ReadFile(entry.path()));
        ASSERT_GT(declared.width, 0) << rel << ": <svg> declares no width/height in pixels";
        fs::path png = kGenerated / rel;
        png.replace_extension(".png");
        ASSERT_TRUE(fs::exists(png)) << rel << " was not rasterised to " << png;
        const Size made = PngSize(png);
        EXPECT_EQ(made.width, declared.width) << png;
        EXPECT_EQ(made.height, declared.height) << png;
    }
    EXPECT_GT(count, 0) << "no SVG found under " << kSources;
}

// Each name a prefab gives a SpriteRenderer must be a source, or the part draws nothing.
TEST(SpriteAssets, EverySpriteNamedByAPrefabHasASource) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(STILLFIRE_CONTENT_DIR) / "prefabs")) {
        if (entry.path().extension() != ".json") continue;
        CollectSpriteNames(nlohmann::json::parse(ReadFile(entry.path())), names);
    }
    ASSERT_FALSE(names.empty());
    for (const auto& name : names)
        EXPECT_TRUE(fs::exists(kSources / (name + ".svg"))) << "sprite \"" << name << "\" has no " << name << ".svg";
}

}  // namespace
