// The flat passes draw a busy screen in a few calls: sprites share atlas pages, and pictures,
// plain colours and glyphs share one shader.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CanvasScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/NameLookups.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;

// Draws small scenes made of solid-coloured pictures, plain colours and texts, then checks two
// things together: how many draw calls the frame took, and that the right colour is at the right
// pixel, since batching must not change the order in which things cover each other. The pictures
// are written once to a temporary folder that the fixture opens as the world's sprite root, and
// are named by their path under "sprites" without the extension. Solid colours let a pixel be
// traced to the picture it came from. One test fills an atlas directly and draws nothing.
constexpr glm::vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1};

void WriteSolid(const std::filesystem::path& file, int w, int h, glm::vec4 left, glm::vec4 right) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Equal `left` and `right` give a solid picture; different ones make a picture whose
            // halves show whether it was drawn whole and the right way round.
            const glm::vec4 c = x < w / 2 ? left : right;
            for (int k = 0; k < 4; ++k) rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(k)] = uint8_t(c[k] * 255);
        }
    EXPECT_TRUE(engine::WritePng(file, w, h, rgba).ok()) << file;
}

// Solid red and green pictures (packed side by side in a page) and one wider than a page.
std::filesystem::path TestSprites() {
    const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "batch_sprites";
    const std::filesystem::path dir = root / "sprites" / "Test";
    // Big.png is written last, so finding it means the other two were written before it. Pictures
    // kept from an earlier run are used again as they are: after changing a size or colour here,
    // empty the folder or rename it.
    if (!std::filesystem::exists(dir / "Big.png")) {
        std::filesystem::create_directories(dir);
        WriteSolid(dir / "Red.png", 64, 64, kRed, kRed);
        WriteSolid(dir / "Green.png", 64, 64, kGreen, kGreen);
        WriteSolid(dir / "Big.png", engine::SpriteAtlas::kPageSize + 52, 32, kBlue, kYellow);
    }
    return root;
}

class UiBatchTest : public render_test::CanvasScene {
protected:
    void SetUp() override {
        OpenWorld(TestSprites());
        // A fatal assertion inside OpenWorld only leaves that function, so SetUp has to stop by
        // itself before it attaches a canvas to a world that may not be there.
        if (HasFatalFailure()) return;
        AttachCanvas();
    }
    engine::Image& AddImage(glm::vec2 at, glm::vec2 extent, const char* sprite, glm::vec4 color = glm::vec4(1)) {
        engine::Image& image = PlaceElement("Image", at, extent).AddComponent<engine::Image>();
        image.sprite = sprite;
        image.color = color;
        return image;
    }

};

TEST_F(UiBatchTest, SixtyImagesAndSixtyTextsAlternatingDrawInAFewCallsInHierarchyOrder) {
    // The pixel positions below hold only for this size: 1080 canvas units across 540 pixels make
    // two units a pixel.
    ASSERT_EQ(size, glm::ivec2(540, 960));
    // a 6 x 10 grid of 80-pixel cells: a red, green or plain blue image, then a white "8" over it
    const char* sprites[3] = {"Test/Red", "Test/Green", ""};
    const glm::vec4 colours[3] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 60; ++i) {
        // Cells are 180 units apart, 90 pixels, and 80 pixels wide. Picture 8, for instance, is in
        // column 2 of row 1: canvas (360, 180), screen (180, 90), and plain blue because 8 % 3 is
        // 2.
        const glm::vec2 at(float(i % 6) * 180.0f, float(i / 6) * 180.0f);
        // The colour tints the picture, so white leaves red and green as they are, while the image
        // without a sprite needs blue itself.
        AddImage(at, {160, 160}, sprites[i % 3], i % 3 == 2 ? kBlue : glm::vec4(1));
        engine::Text& text = PlaceElement("Label", at, {160, 160}).AddComponent<engine::Text>();
        text.text = "8";
        text.fontSize = 120;
        text.alignment = engine::TextAlignment::MiddleCenter;
    }
    // drawn last, over the first cell's right half and its text
    AddImage({80, 0}, {80, 160}, "Test/Green");
    Draw();
    Draw();  // the second frame: everything already packed
    // There are 121 elements, and neighbours in the order differ in kind, so a renderer that broke
    // the batch at each change between picture, plain colour and glyph would need far more calls.
    EXPECT_LE(renderer->drawCalls(), 4);

    auto whiteIn = [&](glm::ivec2 lo, glm::ivec2 hi) { return CountNear(lo, hi, glm::vec4(1), 40); };
    for (int i = 0; i < 60; ++i) {
        const glm::ivec2 lo(i % 6 * 90, i / 6 * 90);
        SCOPED_TRACE("cell " + std::to_string(i));
        // The sample at (76, 3) lies in the right half of its cell, which in cell 0 the last image
        // covers with green. The sample at (3, 76) is in the left half and stays red there. Both
        // are close to a corner, clear of the centred "8".
        const glm::vec4 expected = i == 0 ? kGreen : colours[i % 3];  // the last image covers cell 0's corner
        EXPECT_TRUE(Near(PixelAt(lo.x + 76, lo.y + 3), expected)) << "the image's corner";
        EXPECT_TRUE(Near(PixelAt(lo.x + 3, lo.y + 76), colours[i % 3])) << "the image's corner";
        if (i > 0) EXPECT_GT(whiteIn(lo, lo + 80), 40) << "its text over it";
    }
    EXPECT_GT(whiteIn({0, 0}, {40, 80}), 10) << "the first text's left half shows";
    EXPECT_EQ(whiteIn({40, 0}, {80, 80}), 0) << "the image added after it covers its right half";
    EXPECT_EQ(CountNear({40, 0}, {80, 80}, kGreen), 40 * 80);
}

TEST_F(UiBatchTest, NeighboursInAPageNeverBleedIntoAPictureDrawnFarSmaller) {
    // the pictures lie side by side in the page; at about 1/9 and 1/13 of their size mip levels
    // 3 and 4 are read, whose edge texels would mix in the neighbours without the borders
    struct Case {
        const char* sprite;
        glm::vec4 colour;
        float pixels;
    };
    const Case cases[] = {{"Test/Red", kRed, 7}, {"Test/Green", kGreen, 7}, {"Test/Red", kRed, 5},
                          {"Test/Green", kGreen, 5}};
    // Sizes are doubled because two canvas units make a pixel: 7 pixels take 14 units. The
    // pictures start at x = 20, 70, 120 and 170 on screen, so they begin on whole pixels and can
    // be counted exactly.
    for (int i = 0; i < 4; ++i) AddImage({40.0f + float(i) * 100.0f, 40.0f}, glm::vec2(cases[i].pixels * 2.0f), cases[i].sprite);
    Draw();
    EXPECT_EQ(renderer->drawCalls(), 1) << "one page";
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const glm::ivec2 lo(20 + i * 50, 20);
        const int n = int(cases[i].pixels);
        // every pixel of the picture, its edges too, is exactly its colour
        EXPECT_EQ(CountNear(lo, lo + n, cases[i].colour, 2), n * n);
    }
}

TEST_F(UiBatchTest, APictureWiderThanAPageIsDrawnFromATextureOfItsOwn) {
    AddImage({0, 100}, {1080, 100}, "Test/Big");
    AddImage({0, 300}, {100, 100}, "Test/Red");
    AddImage({200, 300}, {100, 100}, "Test/Big");
    Draw();
    // On screen the picture spans x 0..540 and y 50..100 and changes colour at x = 270. The
    // counted areas keep 5 pixels away from that seam and from the edges, where filtering may mix
    // colours.
    EXPECT_EQ(CountNear({5, 55}, {265, 95}, kBlue), 260 * 40) << "its left half";
    EXPECT_EQ(CountNear({275, 55}, {535, 95}, kYellow), 260 * 40) << "its right half";
    EXPECT_EQ(CountNear({2, 152}, {48, 198}, kRed), 46 * 46) << "a page's picture between two of it";
    EXPECT_TRUE(Near(PixelAt(110, 175), kBlue));
    EXPECT_TRUE(Near(PixelAt(140, 175), kYellow));
    // The red picture comes between the two wide ones in the hierarchy, and that order is kept
    // even though they do not overlap, so the two draws from the same texture are not joined.
    EXPECT_EQ(renderer->drawCalls(), 3) << "own texture, page, own texture";
}

TEST_F(UiBatchTest, PicturesFillPagesAndOpenANewOneWhenFull) {
    engine::SpriteAtlas atlas;
    std::vector<uint8_t> rgba(1000 * 600 * 4, 255);
    std::vector<engine::SpriteRegion> regions;
    // The seven pictures have the same pixels, yet each one gets a place of its own. At three a
    // page they fill pages as 3 + 3 + 1, hence the three pages expected below.
    for (int i = 0; i < 7; ++i) regions.push_back(atlas.Add(1000, 600, rgba.data()));
    // a 1000 x 600 picture takes a 1040 x 640 block: one across, three down a page
    EXPECT_EQ(atlas.pageCount(), 3u);
    EXPECT_EQ(atlas.ownTextureCount(), 0u);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // i / 3 * 3 is the first picture of the same page: for picture 5 that is 3. Three places
        // back, picture 2, must be on the page before.
        EXPECT_EQ(regions[i].texture, regions[i / 3 * 3].texture);
        if (i >= 3) EXPECT_NE(regions[i].texture, regions[i - 3].texture);
        EXPECT_FALSE(regions[i].plain);
        EXPECT_EQ(regions[i].size, glm::ivec2(1000, 600));
        // The region covers the picture alone: its width comes back as 1000 pixels, not the 1040
        // of the block with its borders.
        EXPECT_NEAR((regions[i].uvMax.x - regions[i].uvMin.x) * engine::SpriteAtlas::kPageSize, 1000.0f, 1e-3f);
        for (int j = 0; j < i; ++j) {
            if (regions[j].texture != regions[i].texture) continue;
            // Two rectangles are apart when they are separated along at least one axis; touching
            // edges count as apart. Only pictures on the same texture are compared, since equal
            // coordinates on different pages are no overlap.
            const bool apart = regions[i].uvMin.y >= regions[j].uvMax.y || regions[j].uvMin.y >= regions[i].uvMax.y ||
                               regions[i].uvMin.x >= regions[j].uvMax.x || regions[j].uvMin.x >= regions[i].uvMax.x;
            EXPECT_TRUE(apart) << "overlaps picture " << j;
        }
    }
}

TEST_F(UiBatchTest, WorldBarsAndTextsAlternatingDrawInOneCall) {
    GameObject& camera = world->CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0, 6, -8});
    camera.transform().LookAt({0, 1.5f, 0});
    for (int i = 0; i < 10; ++i) {
        GameObject& head = world->CreateObject("Head");
        head.transform().SetPosition({float(i % 5) * 1.5f - 3.0f, 2.0f, float(i / 5) * 2.0f});
        // Bar and label are children of the head, so turning it turns both to the camera, and the
        // label's offset of 0.4 keeps it above the bar.
        head.transform().LookAt(camera.transform().position());
        GameObject& bar = world->CreateObject("Bar", &head);
        auto& sprite = bar.AddComponent<engine::SpriteRenderer>();
        sprite.sprite = i % 2 ? "Test/Red" : "Test/Green";
        sprite.size = {1.2f, 0.2f};
        GameObject& label = world->CreateObject("Hp", &head);
        label.transform().SetLocalPosition({0, 0.4f, 0});
        auto& text = label.AddComponent<engine::TextMesh>();
        text.text = "100";
        text.size = 0.3f;
    }
    Draw();
    EXPECT_EQ(renderer->drawCalls(), 1);
    // Finds the first bar on screen: its world position goes through the frame's camera matrix,
    // the division by w gives -1..1, and halving and adding 0.5 gives 0..1 of the screen, counted
    // from the bottom left as PixelAt expects.
    const glm::vec4 clip = renderer->lastFrame().viewProj * glm::vec4(-3.0f, 2.0f, 0.0f, 1.0f);
    const glm::ivec2 at((glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(size));
    EXPECT_TRUE(Near(PixelAt(at.x, at.y), kGreen)) << "the first bar";
}

TEST_F(UiBatchTest, APictureIsLookedUpByItsNameOnlyWhenTheNameChanges) {
    engine::Image& image = AddImage({0, 0}, {100, 100}, "Test/Red");
    GameObject& camera = world->CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0, 0, -4});
    camera.transform().LookAt({0, 0, 0});
    GameObject& board = world->CreateObject("Board");
    board.transform().LookAt(camera.transform().position());
    auto& sprite = board.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = "Test/Red";
    Draw();
    // The counter is shared by the whole process and may already hold lookups from elsewhere, so
    // only its growth after this point is compared. It is read after the first frame, which has to
    // look both names up.
    const uint64_t afterFirst = engine::NameLookups::count;
    Draw();
    EXPECT_EQ(engine::NameLookups::count, afterFirst) << "an unchanged picture is drawn from what was kept";

    image.sprite = "Test/Green";
    sprite.sprite = "Test/Green";
    Draw();
    // One lookup for the image and one for the board: each component keeps its own result, even
    // though both now name the same picture.
    EXPECT_EQ(engine::NameLookups::count, afterFirst + 2) << "each changed name is looked up once";
    EXPECT_TRUE(Near(PixelAt(25, 25), kGreen)) << "the image shows its new picture";
    EXPECT_TRUE(Near(PixelAt(size.x / 2, size.y / 2), kGreen)) << "the board shows its new picture";
    Draw();
    // The new names are kept in their turn, so a further frame adds nothing.
    EXPECT_EQ(engine::NameLookups::count, afterFirst + 2);
}

}  // namespace
