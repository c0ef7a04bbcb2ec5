// Texts on the canvas and in the world, drawn with the system's CJK font.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CanvasScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;

// Each test builds its own renderer with MakeRenderer, adds texts, calls Draw, and then judges the
// frame left in `pixels`, mostly by counting bright pixels. Draw replaces that frame, so a test
// that compares two frames copies the first. The counts stand in for ink: the total over the
// screen set against the total in one rectangle shows whether any glyph lies outside it. SetUp
// opens only the world, because some tests need a renderer with another font or none at all.
class TextRenderTest : public render_test::CanvasScene {
protected:
    void SetUp() override { OpenWorld(STILLFIRE_GENERATED_DIR); }
    void MakeRenderer(const engine::RenderSettings& settings = {}) { AttachCanvas(settings); }
    // A white text in a rectangle of the canvas (lower left `at`, canvas units).
    engine::Text& AddText(std::string value, glm::vec2 at, glm::vec2 extent, engine::TextAlignment alignment) {
        GameObject& o = PlaceElement("Label", at, extent);
        engine::Text& t = o.AddComponent<engine::Text>();
        t.text = std::move(value);
        t.fontSize = 80;
        t.alignment = alignment;
        return t;
    }
    // Bright pixels (the text is white on the dark background) in a screen rectangle, origin
    // bottom left.
    int BrightIn(glm::ivec2 lo, glm::ivec2 hi) const {
        int n = 0;
        for (int y = std::max(lo.y, 0); y < std::min(hi.y, size.y); ++y)
            for (int x = std::max(lo.x, 0); x < std::min(hi.x, size.x); ++x) {
                // Screen y counts up from the bottom while the rows of `pixels` run from the top,
                // so y is flipped: on a screen 960 high, y = 0 reads row 959. The clamped bounds
                // of the loops keep this index inside the buffer when a rectangle reaches past the
                // screen.
                const size_t i = (size_t(size.y - 1 - y) * size_t(size.x) + size_t(x)) * 4;
                n += pixels[i] > 128 && pixels[i + 1] > 128 && pixels[i + 2] > 128;
            }
        return n;
    }

};

TEST_F(TextRenderTest, ChineseTextFillsItsRectangleInItsAlignmentAndNothingOutside) {
    MakeRenderer();
    // the rectangle is screen (50..450, 300..400) at the canvas scale 0.5
    struct Case { engine::TextAlignment alignment; glm::ivec2 inLo, inHi; };
    // Four 40-pixel glyphs are about 160 pixels wide, and each expected place is 200 wide to leave
    // some slack. Centred on x = 250 they span about 170..330, inside 150..350; from the left edge
    // they span 50..210, inside 50..250; to the right edge 290..450, inside 250..450.
    const Case cases[] = {
        {engine::TextAlignment::MiddleCenter, {150, 300}, {350, 400}},
        {engine::TextAlignment::UpperLeft, {50, 340}, {250, 400}},
        {engine::TextAlignment::LowerRight, {250, 300}, {450, 360}},
    };
    for (const Case& c : cases) {
        engine::Text& text = AddText("开始游戏", {100, 600}, {800, 200}, c.alignment);
        Draw();
        const int all = BrightIn({0, 0}, size);
        EXPECT_GT(all, 1500) << "four glyphs of 40 px show";
        // Equality with the count of the whole screen proves both halves at once: the ink is in
        // the expected place and none is elsewhere.
        EXPECT_EQ(BrightIn(c.inLo, c.inHi), all) << "alignment " << int(c.alignment) << ": glyphs outside their place";
        // The label must go before the next case, or its glyphs would be counted in that case's
        // total as well.
        world->Destroy(&text.gameObject());
    }
}

TEST_F(TextRenderTest, DifferentTextsGiveDifferentPicturesAndTheSameTextTheSame) {
    MakeRenderer();
    engine::Text& text = AddText("开始游戏", {100, 600}, {800, 200}, engine::TextAlignment::MiddleCenter);
    Draw();
    const std::vector<uint8_t> start = pixels;
    text.SetText("胜利");
    Draw();
    const std::vector<uint8_t> victory = pixels;
    EXPECT_NE(start, victory);
    text.SetText("开始游戏");
    Draw();
    EXPECT_EQ(start, pixels) << "a text drawn again is the same picture";
}

TEST_F(TextRenderTest, MalformedBytesDoNotCutTheText) {
    MakeRenderer();
    engine::Text& text = AddText("开始游戏", {100, 600}, {800, 200}, engine::TextAlignment::MiddleCenter);
    Draw();
    const int clean = BrightIn({0, 0}, size);
    // The three kinds of bad UTF-8: bytes that can never occur in it, an overlong two-byte form,
    // and a three-byte character cut off after its second byte at the end of the string.
    for (const char* bad : {"开始\xff\xfe游戏", "开始\xc0\xaf游戏", "开始游戏\xe6\xb8"}) {
        text.SetText(bad);
        Draw();
        // Only a lower bound, so whatever is drawn in place of the bad bytes may add ink; losing
        // even one of the four glyphs should take the count below nine tenths.
        EXPECT_GT(BrightIn({0, 0}, size), clean * 9 / 10) << "the glyphs around the bad bytes are drawn";
    }
}

TEST_F(TextRenderTest, SizeAndLinesFollowTheFontSizeAndTheCanvasScale) {
    MakeRenderer();
    engine::Text& one = AddText("失败", {0, 0}, {1080, 1920}, engine::TextAlignment::LowerLeft);
    Draw();
    const int small = BrightIn({0, 0}, size);
    one.fontSize = 160;
    Draw();
    const int large = BrightIn({0, 0}, size);
    // Ink grows with the area, so doubling the size gives about 2 x 2 = 4 times the pixels; 3 and
    // 5 leave room for rounding and smoothed edges.
    EXPECT_GT(large, small * 3) << "twice the size, about four times the ink";
    EXPECT_LT(large, small * 5);
    one.fontSize = 80;
    one.SetText("失败\n失败");
    Draw();
    EXPECT_NEAR(BrightIn({0, 0}, size), 2 * small, small / 10) << "a second line under the first";
    // The text sits on the lower edge, so a 40-pixel line there stays below y = 60. Ink in this
    // band therefore comes from the upper line, and a third is enough because the band may cut off
    // that line's foot.
    EXPECT_GT(BrightIn({0, 60}, {540, 120}), small / 3) << "the first line stands above the second";
}

TEST_F(TextRenderTest, LongTextsWrapInsideTheirRectangleUnlessToldNotTo) {
    MakeRenderer();
    // screen (100..250, 200..500): about three 40-pixel characters a line
    engine::Text& text = AddText("观看视频 三倍领取", {200, 400}, {300, 600}, engine::TextAlignment::UpperLeft);
    Draw();
    const int all = BrightIn({0, 0}, size);
    EXPECT_GT(all, 2000);
    EXPECT_EQ(BrightIn({100, 200}, {250, 500}), all) << "glyphs outside the rectangle";
    // 420 is 80 pixels, two font sizes, below the rectangle's top at 500, so a text left on its
    // first line would put nothing here.
    EXPECT_GT(BrightIn({100, 200}, {250, 420}), all / 3) << "the text goes on below the first line";
    text.wrap = false;
    Draw();
    // Unwrapped, the eight characters and the space need over 320 pixels from x = 100, well past
    // the edge at 250.
    EXPECT_GT(BrightIn({250, 0}, {540, 960}), all / 4) << "one line runs past the right edge";
    text.SetText("Empty, reload the gun now");
    text.wrap = true;
    Draw();
    const int latin = BrightIn({0, 0}, size);
    EXPECT_EQ(BrightIn({100, 200}, {250, 500}), latin) << "words wrap at their spaces";
}

TEST_F(TextRenderTest, AnUnreadableFontIsAnErrorNamingItsPath) {
    auto made = engine::Renderer::Create(*world, window->isGles(), {"/no/such/font.ttc", 0});
    ASSERT_FALSE(made.ok());
    EXPECT_NE(made.error().find("/no/such/font.ttc"), std::string::npos) << made.error();
    // The second setting picks a face within the font collection. This file has to be installed
    // for the test to mean anything: the path must open so that the error is about the face.
    auto noFace = engine::Renderer::Create(*world, window->isGles(), {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 9});
    ASSERT_FALSE(noFace.ok());
    EXPECT_NE(noFace.error().find("face 9"), std::string::npos) << noFace.error();
}

TEST_F(TextRenderTest, TheOtherCjkFontDrawsTheTextToo) {
    MakeRenderer({"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2});
    AddText("开始游戏", {100, 600}, {800, 200}, engine::TextAlignment::MiddleCenter);
    Draw();
    EXPECT_GT(BrightIn({50, 300}, {450, 400}), 1500);
}

TEST_F(TextRenderTest, WorldTextReadsTheSameFromBothSides) {
    MakeRenderer();
    GameObject& camera = world->CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0, 0, -5});
    GameObject& label = world->CreateObject("HpNum");
    auto& text = label.AddComponent<engine::TextMesh>();
    text.text = "1000";
    text.size = 0.6f;
    Draw();
    const std::vector<uint8_t> fromBehind = pixels;
    // Guards the comparison below, which two empty pictures would also pass.
    EXPECT_GT(BrightIn({0, 0}, size), 300);
    // turned to face the camera, as the game turns the bars: the same picture, not its mirror
    label.transform().LookAt(camera.transform().position());
    Draw();
    int differing = 0;
    for (size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != fromBehind[i];
    // The limit is half a percent of the bytes, about 10,000 of the two million in a 540 x 960
    // picture, which allows for small rounding along the edges. "1000" is not symmetric, so a
    // mirrored text moves the 1 to the other end.
    EXPECT_LT(differing, int(pixels.size() / 200)) << "the turned text is mirrored";
}

}  // namespace
