// The interface and the world's flat pictures, drawn offscreen into a small scene of their own.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "CanvasScene.h"

#include "engine/animation/Tint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/platform/Window.h"
#include "engine/render/Material.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteTextures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {

using engine::GameObject;
using engine::Image;

// Full-strength channels with alpha 1: blending leaves no trace of the background in them, so a
// pixel read back can be compared with the colour itself.
constexpr glm::vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// Tests place images in canvas units and read the result back in screen pixels. Both count y
// upwards from the bottom; on the 540 pixel wide scene one canvas unit is half a pixel.
class FlatSceneTest : public render_test::CanvasScene {
protected:
    void SetUp() override {
        OpenWorld(GeneratedRoot());
        // A failed ASSERT inside OpenWorld returns from that function alone, so the failure has to
        // be looked for here before a canvas is put into the world.
        if (HasFatalFailure()) return;
        AttachCanvas();
    }
    // Asked from SetUp and not from a constructor, so a derived fixture's override is already in
    // force and can point the world at pictures of its own.
    virtual std::filesystem::path GeneratedRoot() { return STILLFIRE_GENERATED_DIR; }
    // An image centred at `centre` (canvas units) of `extent`, plain colour unless a sprite is named.
    Image& AddImage(const char* name, glm::vec2 centre, glm::vec2 extent, glm::vec4 color, GameObject* parent = nullptr) {
        // Without a parent the image hangs directly under the canvas. With one, `centre` counts
        // from the parent's lower left corner, not from the canvas's.
        GameObject& o = world->CreateObject(name, parent ? parent : canvasObject);
        auto& rt = o.AddComponent<engine::RectTransform>();
        // With both anchors on the same corner, sizeDelta is the whole size and anchoredPosition a
        // plain distance from that corner. Anchors set apart would add the span between them to
        // the size.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.anchoredPosition = centre;
        rt.sizeDelta = extent;
        Image& image = o.AddComponent<Image>();
        image.color = color;
        return image;
    }
    // The canvas is 1080 units wide and the width sets the scale for both axes: at 540 pixels,
    // canvas (300, 500) reads pixel (150, 250). Fractions are cut off, so sample points should lie
    // well inside a shape.
    glm::ivec3 CanvasPixel(glm::vec2 canvas) const {
        const glm::vec2 s = canvas * (float(size.x) / 1080.0f);
        return PixelAt(int(s.x), int(s.y));
    }
    // Takes screen pixels, unlike AddImage and CanvasPixel. `hi` is outside the counted area, so
    // two rectangles that share an edge count no column twice.
    int CountInScreenRect(glm::ivec2 lo, glm::ivec2 hi, glm::vec4 color) const { return CountNear(lo, hi, color); }
};

TEST_F(FlatSceneTest, ImageCoversItsRectangleInItsColourAndNothingElse) {
    // The pixel counts below hold at this size alone. At half scale x 300 ± 100 becomes 100..200
    // and y 500 ± 50 becomes 225..275.
    ASSERT_EQ(size, glm::ivec2(540, 960));  // canvas scale 0.5
    AddImage("Box", {300, 500}, {200, 100}, kRed);
    Draw();
    const glm::ivec3 background = PixelAt(5, 5);
    // the rectangle is screen (100..200, 225..275)
    EXPECT_EQ(CountInScreenRect({100, 225}, {200, 275}, kRed), 100 * 50);
    // The same total over the whole screen as inside the rectangle means that no red pixel lies
    // elsewhere.
    EXPECT_EQ(CountInScreenRect({0, 0}, {540, 960}, kRed), 100 * 50) << "red outside its rectangle";
    EXPECT_FALSE(Near(background, kRed));
    // One image costs one draw call, and the empty canvas and background add none to it.
    EXPECT_EQ(renderer->drawCalls(), 1);
}

TEST_F(FlatSceneTest, ColourMultipliesTheSpriteAndAMissingSpriteIsAPlainRectangle) {
    // White is the neutral colour: this coin shows the picture's own values and is the measure for
    // the tinted one.
    Image& coin = AddImage("Coin", {300, 300}, {128, 128}, glm::vec4(1));
    coin.sprite = "UI/Coin";
    Image& tinted = AddImage("TintedCoin", {700, 300}, {128, 128}, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    tinted.sprite = "UI/Coin";
    Image& faded = AddImage("Faded", {700, 800}, {128, 128}, kRed);
    // Image colour and Tint multiply, so opaque red under a Tint of alpha 0.5 is laid half and
    // half over the background.
    faded.gameObject().AddComponent<engine::Tint>().color = {1, 1, 1, 0.5f};
    Image& missing = AddImage("Missing", {300, 800}, {128, 128}, kGreen);
    missing.sprite = "UI/NoSuchPicture";
    testing::internal::CaptureStderr();
    Draw();
    // A second frame with the same missing sprite, inside the same capture, shows whether the
    // complaint comes back with each draw.
    Draw();
    const std::string said = testing::internal::GetCapturedStderr();

    const glm::ivec3 gold = CanvasPixel({300, 300});
    EXPECT_GT(gold.r, 150);
    EXPECT_GT(gold.r, gold.b + 60) << "the coin's centre is gold";
    const glm::ivec3 halved = CanvasPixel({700, 300});
    EXPECT_NEAR(halved.r, gold.r / 2, 3) << "the colour multiplies the picture";
    EXPECT_NEAR(halved.g, gold.g / 2, 3);
    const glm::ivec3 background = PixelAt(5, 5), half = CanvasPixel({700, 800});
    // Half of 255 plus half of the background's red; green has nothing of its own to add, so half
    // the background's is left.
    EXPECT_NEAR(half.r, (255 + background.r) / 2, 3) << "the object's Tint fades the image";
    EXPECT_NEAR(half.g, background.g / 2, 3);
    EXPECT_TRUE(Near(CanvasPixel({300, 800}), kGreen));
    EXPECT_TRUE(Near(CanvasPixel({250, 750}), kGreen));
    // reported once, naming the sprite and the object
    EXPECT_NE(said.find("\"UI/NoSuchPicture\""), std::string::npos) << said;
    EXPECT_NE(said.find("'Missing'"), std::string::npos) << said;
    // The first and the last place where the name occurs are the same, so it was written a single
    // time over both frames.
    EXPECT_EQ(said.find("\"UI/NoSuchPicture\""), said.rfind("\"UI/NoSuchPicture\"")) << said;
}

TEST_F(FlatSceneTest, HorizontalFillShowsItsShareFromItsOrigin) {
    // Counts are for the left and right halves of the bar, each 50 by 50 pixels. Origin 0 fills
    // from the left and 1 from the right: a quarter from the left is 25 of the 100 columns, 25 *
    // 50 pixels, and an amount of 0 leaves no pixel at all.
    struct Case { int origin; float amount; int leftRed, rightRed; };
    for (const Case c : {Case{0, 0.5f, 50 * 50, 0}, Case{1, 0.5f, 0, 50 * 50}, Case{0, 0.25f, 25 * 50, 0},
                         Case{0, 0.0f, 0, 0}}) {
        Image& bar = AddImage("Bar", {300, 500}, {200, 100}, kRed);
        bar.filled = true;
        bar.fillOrigin = c.origin;
        bar.SetFillAmount(c.amount);
        Draw();
        EXPECT_EQ(CountInScreenRect({100, 225}, {150, 275}, kRed), c.leftRed) << c.origin << " " << c.amount;
        EXPECT_EQ(CountInScreenRect({150, 225}, {200, 275}, kRed), c.rightRed) << c.origin << " " << c.amount;
        // The next bar goes to the same place, and red left over from this one would be counted
        // with it.
        world->Destroy(&bar.gameObject());
    }
}

TEST_F(FlatSceneTest, RadialFillSweepsAQuarterFromItsOriginInItsDirection) {
    // quadrants of the square: lower left, lower right, upper right, upper left
    const glm::vec2 centre{540, 960}, q[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // The origins go bottom, right, top, left. A clockwise quarter from origin k fills quadrant k,
    // and a counter-clockwise one fills the next, (k + 1) % 4: from the bottom, clockwise sweeps
    // the lower left (0) and counter-clockwise the lower right (1); from the left,
    // counter-clockwise comes round to the lower left (0).
    struct Case { int origin; bool clockwise; int filledQuadrant; };
    for (const Case c : {Case{0, true, 0}, Case{0, false, 1}, Case{2, true, 2}, Case{3, false, 0}, Case{1, true, 1}}) {
        Image& ring = AddImage("Ring", centre, {400, 400}, kBlue);
        ring.filled = true;
        ring.fillMethod = engine::FillMethod::Radial360;
        ring.fillOrigin = c.origin;
        ring.fillClockwise = c.clockwise;
        ring.SetFillAmount(0.25f);
        Draw();
        // Each quadrant is sampled 100 units out on both axes, halfway to the corner and clear of
        // the sweep's edges. The three unfilled ones must not be blue, so a sweep that goes too
        // far fails as well.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Near(CanvasPixel(centre + q[k] * 100.0f), kBlue), k == c.filledQuadrant)
                << "origin " << c.origin << (c.clockwise ? " clockwise" : " counter-clockwise") << ", quadrant " << k;
        // a quarter of the square's pixels, give or take the edges
        const int blue = CountInScreenRect({170, 380}, {370, 580}, kBlue);
        EXPECT_NEAR(blue, 100 * 100, 250);
        world->Destroy(&ring.gameObject());
    }
}

TEST_F(FlatSceneTest, LaterSiblingsAndChildrenDrawOnTopAndHiddenOnesNotAtAll) {
    // Along y = 500 Back covers x 200..400, Child 250..350 and Front 300..500. So 220 meets Back
    // alone, 280 Back and Child, 320 all three, and 450 Front alone.
    Image& back = AddImage("Back", {300, 500}, {200, 200}, kRed);
    AddImage("Child", {100, 100}, {100, 100}, kGreen, &back.gameObject());  // centred on its parent
    Image& front = AddImage("Front", {400, 500}, {200, 200}, kBlue);
    Draw();
    EXPECT_TRUE(Near(CanvasPixel({220, 500}), kRed));
    EXPECT_TRUE(Near(CanvasPixel({280, 500}), kGreen)) << "a child draws over its parent";
    EXPECT_TRUE(Near(CanvasPixel({320, 500}), kBlue)) << "a later sibling draws over the earlier one's child";

    front.gameObject().SetActive(false);
    // Switches off the image and not its object, so the child goes on drawing: x = 320, blue
    // before, now shows the child's green.
    back.SetEnabled(false);
    Draw();
    EXPECT_TRUE(Near(CanvasPixel({320, 500}), kGreen));
    EXPECT_FALSE(Near(CanvasPixel({220, 500}), kRed)) << "a disabled image draws nothing";
    EXPECT_FALSE(Near(CanvasPixel({450, 500}), kBlue)) << "a hidden object draws nothing";
}

TEST_F(FlatSceneTest, AScrollViewShowsItsContentOnlyInsideItself) {
    // the view is screen (100..200, 200..300); its row of items runs far past its right edge
    Image& view = AddImage("View", {300, 500}, {200, 200}, kBlue);
    view.gameObject().AddComponent<engine::ScrollRect>();
    // Measured from the view's corner at (200, 400), the row is centred on (500, 500) and covers x
    // -100..1100, y 450..550. What the view leaves of it is x 200..400, which is 100 by 50 pixels.
    AddImage("Item", {300, 100}, {1200, 100}, kRed, &view.gameObject());
    // A sibling placed after the view and outside its rectangle: it shows only if the cut ends
    // with the view's own children.
    AddImage("After", {800, 500}, {100, 100}, kGreen);
    Draw();
    EXPECT_EQ(CountInScreenRect({0, 0}, size, kRed), 100 * 50) << "content outside the view";
    // y = 420 lies inside the view but under the row, which starts at 450, so the view's own
    // colour is seen.
    EXPECT_TRUE(Near(CanvasPixel({300, 420}), kBlue)) << "the view itself shows whole";
    EXPECT_TRUE(Near(CanvasPixel({800, 500}), kGreen)) << "elements after the view are not cut";
    view.GetComponent<engine::ScrollRect>()->SetEnabled(false);
    Draw();
    EXPECT_GT(CountInScreenRect({0, 0}, size, kRed), 100 * 50) << "a disabled view cuts nothing";
}

TEST_F(FlatSceneTest, ATurnedElementTurnsAboutItsPivotWithItsChildren) {
    // a bar of 400 x 100 with a tip at its right end, turned a quarter counter-clockwise
    Image& arrow = AddImage("Arrow", {540, 960}, {400, 100}, kRed);
    // The bar's lower left corner is (340, 910), which puts the tip at (720, 960), 180 units right
    // of the pivot. A quarter turn carries that offset to 180 units above it, (540, 1140).
    AddImage("Tip", {380, 50}, {40, 40}, kGreen, &arrow.gameObject());
    Draw();
    EXPECT_TRUE(Near(CanvasPixel({650, 960}), kRed)) << "unturned, the bar lies along x";
    arrow.gameObject().transform().SetEulerAngles({0, 0, 90});
    Draw();
    EXPECT_TRUE(Near(CanvasPixel({540, 1050}), kRed)) << "turned, it stands up about its centre";
    EXPECT_FALSE(Near(CanvasPixel({650, 960}), kRed));
    EXPECT_TRUE(Near(CanvasPixel({540, 1140}), kGreen)) << "the tip goes round with it, to the top";
    // The tip lies wholly on the bar and hides some of its red, so the two colours are added.
    // Turning keeps the area, 200 by 50 pixels; the slack is for pixels along the edges.
    EXPECT_NEAR(CountInScreenRect({0, 0}, size, kRed) + CountInScreenRect({0, 0}, size, kGreen), 200 * 50, 60);
}

TEST_F(FlatSceneTest, SpriteSizeComesFromThePictureHeader) {
    const auto coin = engine::SpriteTextures::PixelSize(STILLFIRE_GENERATED_DIR, "UI/Coin");
    // Fatal, because the next line reads the value out of the optional.
    ASSERT_TRUE(coin.has_value());
    EXPECT_EQ(*coin, glm::ivec2(64, 64));
    EXPECT_EQ(engine::SpriteTextures::PixelSize(STILLFIRE_GENERATED_DIR, "Player/HpFront"), glm::ivec2(128, 16));
    EXPECT_FALSE(engine::SpriteTextures::PixelSize(STILLFIRE_GENERATED_DIR, "UI/NoSuchPicture").has_value());

    Image& slot = AddImage("Slot", {300, 300}, {10, 10}, glm::vec4(1));
    slot.sprite = "UI/SlotBg";
    // Replaces the 10 by 10 size with the picture's own, one canvas unit to a picture pixel. It
    // also makes the size known for the measured call below.
    ASSERT_TRUE(slot.SetNativeSize());
    EXPECT_EQ(slot.GetComponent<engine::RectTransform>()->sizeDelta, glm::vec2(200, 200));
    {
        // Known once, a picture's size is found again without a path built or a file opened:
        // the slots and cards size their pictures in play.
        const bool wasCounting = engine::AllocationCounter::counting();
        // Counting is switched on for this one call and then put back as it was found, so that
        // other tests are not affected.
        engine::AllocationCounter::SetCounting(true);
        const uint64_t before = engine::AllocationCounter::HeapAllocations();
        EXPECT_TRUE(slot.SetNativeSize());
        EXPECT_EQ(engine::AllocationCounter::HeapAllocations() - before, 0u);
        engine::AllocationCounter::SetCounting(wasCounting);
    }
    slot.sprite = "UI/NoSuchPicture";
    testing::internal::CaptureStderr();
    // A picture that cannot be found gives false and a message naming the object, and the earlier
    // 200 by 200 stays in the RectTransform.
    EXPECT_FALSE(slot.SetNativeSize());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("'Slot'"), std::string::npos);
    EXPECT_EQ(slot.GetComponent<engine::RectTransform>()->sizeDelta, glm::vec2(200, 200)) << "kept";
}

// A picture of nine 32-pixel squares: red corners, green edges, a blue middle.
class SlicedImageTest : public FlatSceneTest {
protected:
    // Runs within SetUp before the world is opened, so the picture is on disk by then. The sprite
    // name "Test/Slices" is its path below `sprites` without the extension.
    std::filesystem::path GeneratedRoot() override {
        const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "sliced_sprites";
        std::filesystem::create_directories(root / "sprites" / "Test");
        // Filling with 255 makes each pixel opaque; the loop below writes red, green and blue and
        // leaves alpha alone.
        std::vector<uint8_t> rgba(96 * 96 * 4, 255);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) {
                // For example x = 40, y = 8 is in the middle column but not the middle row, so it
                // gives 1 and a green pixel.
                const int edges = (x / 32 != 1) + (y / 32 != 1);  // 2 corner, 1 edge, 0 middle
                uint8_t* p = &rgba[size_t(y * 96 + x) * 4];
                p[0] = edges == 2 ? 255 : 0;
                p[1] = edges == 1 ? 255 : 0;
                p[2] = edges == 0 ? 255 : 0;
            }
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function that
        // returns a path cannot do.
        EXPECT_TRUE(engine::WritePng(root / "sprites" / "Test" / "Slices.png", 96, 96, rgba).ok());
        return root;
    }
};

TEST_F(SlicedImageTest, CornersKeepTheirSizeAndTheRestStretches) {
    // 600 x 300 canvas units from (240, 810): screen (120..420, 405..555), corners 16 pixels
    Image& panel = AddImage("Panel", {540, 960}, {600, 300}, glm::vec4(1));
    panel.sprite = "Test/Slices";
    // The border is 32 picture pixels, drawn as 32 canvas units, so 16 screen pixels however large
    // the panel is.
    panel.sliceBorder = 32;
    Draw();
    const glm::ivec2 lo{120, 405}, hi{420, 555};
    EXPECT_TRUE(Near(PixelAt(lo.x + 8, lo.y + 8), kRed));
    EXPECT_TRUE(Near(PixelAt(hi.x - 8, hi.y - 8), kRed));
    EXPECT_TRUE(Near(PixelAt(lo.x + 40, lo.y + 8), kGreen)) << "the bottom edge starts after the corner";
    // Half way up the 150 pixel high panel and 8 pixels in, inside the 16 pixel border.
    EXPECT_TRUE(Near(PixelAt(lo.x + 8, lo.y + 75), kGreen)) << "the left edge";
    EXPECT_TRUE(Near(PixelAt(lo.x + 40, lo.y + 40), kBlue)) << "the middle fills the rest";
    EXPECT_TRUE(Near(PixelAt(hi.x - 40, hi.y - 40), kBlue));

    panel.sliceBorder = 0;  // stretched whole: a third of the rectangle is corner
    Draw();
    // The panel is 300 by 150 pixels, so a stretched corner is 100 by 50. The point (40, 8) that
    // was green edge with the border on now falls in the corner.
    EXPECT_TRUE(Near(PixelAt(lo.x + 40, lo.y + 8), kRed));
}

// A body with a bar over it, seen by a camera from the front and above, as the game's is.
class WorldSpriteTest : public FlatSceneTest {
protected:
    void SetUp() override {
        FlatSceneTest::SetUp();
        // The check in the base SetUp returns from that one alone; without this one the code below
        // would use a world that failed to open.
        if (HasFatalFailure()) return;
        GameObject& camera = world->CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({0, 6, -8});
        camera.transform().LookAt({0, 1.5f, 0});
        GameObject& body = world->CreateObject("Enemy");
        body.transform().SetPosition({0, 1, 0});
        body.transform().SetLocalScale({1, 2, 1});
        body.AddComponent<engine::Material>().color = {0.9f, 0.4f, 0.2f, 1};
        // The world owns the object and the fixture keeps a plain pointer, as with the two bars
        // below, so none of them may be used after the object is destroyed.
        hpBg = &world->CreateObject("HpBg");
        hpBg->transform().SetPosition({0, 2.4f, 0});
        // The parent is turned to the camera once, here; trail and front are its children and take
        // the direction from it.
        hpBg->transform().LookAt(camera.transform().position());
        GameObject& trail = world->CreateObject("HpBg", hpBg);
        back = &trail.AddComponent<engine::SpriteRenderer>();
        back->size = {1.4f, 0.24f};
        back->color = glm::vec4(1, 1, 0, 1);
        GameObject& front = world->CreateObject("xuetiao2", hpBg);
        // Trail and front have the same size and nearly the same place, a hundredth of a unit
        // apart, so the front hides the trail completely until a test shrinks it.
        front.transform().SetLocalPosition({0, 0, -0.01f});
        bar = &front.AddComponent<engine::SpriteRenderer>();
        bar->size = {1.4f, 0.24f};
        bar->color = kGreen;
    }
    // Uses the view and projection of the last drawn frame, so call it after Draw. Dividing by w
    // gives -1..1, which is mapped to pixels: the middle of the view, (0, 0), becomes (270, 480)
    // on a 540 by 960 picture. The point has to lie in front of the camera.
    glm::ivec2 ScreenOf(glm::vec3 p) {
        const glm::vec4 clip = renderer->lastFrame().viewProj * glm::vec4(p, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return glm::ivec2((ndc * 0.5f + 0.5f) * glm::vec2(size));
    }
    GameObject* hpBg = nullptr;
    engine::SpriteRenderer* back = nullptr;
    engine::SpriteRenderer* bar = nullptr;
};

TEST_F(WorldSpriteTest, BarShowsOverTheHeadWithItsFrontOverItsTrail) {
    Draw();
    const glm::ivec2 at = ScreenOf({0, 2.4f, 0});
    EXPECT_TRUE(Near(PixelAt(at.x, at.y), kGreen)) << "the front, drawn after the trail, shows";
    EXPECT_FALSE(Near(PixelAt(at.x, at.y + 40), kGreen)) << "nothing above the bar";
    const glm::ivec2 bodyAt = ScreenOf({0, 1, 0});
    EXPECT_GT(PixelAt(bodyAt.x, bodyAt.y).r, 100) << "the body under the bar is drawn too";
}

TEST_F(WorldSpriteTest, ShrunkBarKeepsTheEdgeAtItsPivot) {
    // the eye looks at the bar's front, so the object's +x is on the picture's left
    const glm::vec3 right = hpBg->transform().right();
    // The pivot on the edge and the shift of -0.7, half of 1.4, go together: the quad then starts
    // at the trail's edge, and at half width covers local x -0.7..0. The samples at 0.35 to either
    // side are the middles of the kept and the lost half.
    bar->pivot = {0.0f, 0.5f};
    bar->gameObject().transform().SetLocalPosition({-0.7f, 0, -0.01f});
    bar->size.x = 1.4f * 0.5f;
    Draw();
    const glm::vec3 centre{0, 2.4f, 0};
    const glm::ivec2 kept = ScreenOf(centre - right * 0.35f), gone = ScreenOf(centre + right * 0.35f);
    EXPECT_TRUE(Near(PixelAt(kept.x, kept.y), kGreen));
    EXPECT_TRUE(Near(PixelAt(gone.x, gone.y), glm::vec4(1, 1, 0, 1))) << "the trail shows where the life is gone";
}

TEST_F(WorldSpriteTest, PicturesBehindTheBarDoNotCoverItWhateverTheirPlaceInTheHierarchy) {
    // both sit on the eye's line through the bar, beyond it, and come later in the hierarchy
    struct Case { const char* name; glm::vec3 position, rotation; };
    // The line from the eye at (0, 6, -8) through the bar at (0, 2.4, 0) falls 0.45 for each unit
    // of z: at z = 2.4 it is at y = 1.32, and at z = 5.33 close to the ground. The ring is turned
    // 90 degrees about x to lie flat.
    for (const Case c : {Case{"AimRing", {0, 0.05f, 5.33f}, {90, 0, 0}}, Case{"Card", {0, 1.32f, 2.4f}, {0, 0, 0}}}) {
        GameObject& behind = world->CreateObject(c.name);
        behind.transform().SetPosition(c.position);
        behind.transform().SetEulerAngles(c.rotation);
        auto& picture = behind.AddComponent<engine::SpriteRenderer>();
        picture.size = {4, 4};
        // Partly see-through: laid over the bar it would mix blue into the green, and the pixel
        // would no longer be near kGreen.
        picture.color = glm::vec4(0, 0, 1, 0.6f);
        Draw();
        const glm::ivec2 at = ScreenOf({0, 2.4f, 0});
        EXPECT_TRUE(Near(PixelAt(at.x, at.y), kGreen)) << c.name << " drawn over the bar";
        // The bar ends 0.7 from its centre and the picture reaches 2, so 1.2 is beside the one and
        // still on the other.
        const glm::ivec2 beside = ScreenOf({1.2f, 2.4f, 0});
        EXPECT_GT(PixelAt(beside.x, beside.y).b, 100) << c.name << " is drawn where the bar is not";
        // Removed before the next case, so that each picture is tried against the bar alone.
        world->Destroy(&behind);
    }
}

TEST_F(WorldSpriteTest, ABodyInFrontHidesTheBar) {
    GameObject& wall = world->CreateObject("Wall");
    // Between the eye at z = -8 and the bar at z = 0. The line of sight crosses z = -2 at y = 3.3,
    // well inside the wall's 0.4..4.4, so a bar that ignored the depth of bodies would show
    // through.
    wall.transform().SetPosition({0, 2.4f, -2});
    wall.transform().SetLocalScale({4, 4, 0.2f});
    wall.AddComponent<engine::Material>().color = {0.2f, 0.2f, 0.8f, 1};
    Draw();
    const glm::ivec2 at = ScreenOf({0, 2.4f, 0});
    EXPECT_FALSE(Near(PixelAt(at.x, at.y), kGreen));
}

}  // namespace
