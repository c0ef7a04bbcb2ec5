// The system runs short of memory: after the frame that follows the warning, the sprite atlas
// pages and the glyph page that nothing on screen drew from are freed, what is on screen keeps
// its pages, and a picture or a text shown again later is loaded again and looks the same.
#include <vector>

#include <gtest/gtest.h>

#include "CanvasScene.h"
#include "MainSceneShots.h"
#include "engine/core/Input.h"
#include "engine/render/FlatAssets.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::AppLife;
using engine::GameObject;

class LowMemory : public render_test::CanvasScene {
protected:
    void SetUp() override {
        OpenWorld(STILLFIRE_GENERATED_DIR);
        if (HasFatalFailure()) return;
        AttachCanvas();
        coin = &PlaceElement("Coin", {300, 500}, {200, 200});
        coin->AddComponent<engine::Image>().sprite = "UI/Coin";
        label = &PlaceElement("Label", {100, 1200}, {800, 200});
        auto& text = label->AddComponent<engine::Text>();
        text.text = "第 2 区";
        text.fontSize = 80;
    }
    // A frame drawn the way the world's frame draws it, with the warning posted before it or not.
    void Frame(bool warned) {
        if (warned) world->input().PostAppLife(AppLife::LowMemory);
        Draw();
        world->input().EndFrame();
    }
    size_t SpritePages() const { return renderer->flatAssets().textures.atlas().pageCount(); }
    bool GlyphPage() const { return renderer->flatAssets().font->hasPage(); }

    GameObject* coin = nullptr;
    GameObject* label = nullptr;
};

TEST_F(LowMemory, PagesNotOnScreenAreFreedAndComeBackLookingTheSame) {
    Frame(false);
    const std::vector<uint8_t> both = pixels;
    ASSERT_EQ(SpritePages(), 1u);
    ASSERT_TRUE(GlyphPage());

    // Everything on screen: nothing is freed, and the next frame is the same picture.
    Frame(true);
    EXPECT_EQ(SpritePages(), 1u);
    EXPECT_TRUE(GlyphPage());
    Frame(false);
    EXPECT_EQ(pixels, both);

    // The picture hidden: its page goes, the text's glyph page stays.
    coin->SetActive(false);
    Frame(true);
    EXPECT_EQ(SpritePages(), 0u);
    EXPECT_TRUE(GlyphPage());
    coin->SetActive(true);
    Frame(false);
    EXPECT_EQ(SpritePages(), 1u) << "loaded again when shown again";
    EXPECT_EQ(pixels, both);

    // No text on screen: the glyph page goes too, and the text comes back the same.
    label->SetActive(false);
    Frame(true);
    EXPECT_FALSE(GlyphPage());
    EXPECT_EQ(SpritePages(), 1u);
    label->SetActive(true);
    Frame(false);
    EXPECT_TRUE(GlyphPage());
    EXPECT_EQ(pixels, both);

    // Without a warning nothing is ever freed.
    coin->SetActive(false);
    label->SetActive(false);
    Frame(false);
    EXPECT_EQ(SpritePages(), 1u);
    EXPECT_TRUE(GlyphPage());
}

// The game screen over a level: a warning in play leaves the next frame's picture as it was.
class LowMemoryInPlay : public render_test::MainSceneShots {};

TEST_F(LowMemoryInPlay, TheNextFrameOfTheGameScreenIsTheSamePicture) {
    ui->OpenGameView();
    Frames(30);
    world->time().timeScale = 0.0f;  // the world holds still between the two pictures
    Frames(1);
    std::vector<uint8_t> before, after;
    renderer->ReadPixels(before);
    world->input().PostAppLife(AppLife::LowMemory);
    Frames(1);
    Frames(1);
    renderer->ReadPixels(after);
    EXPECT_EQ(before, after);
}

}  // namespace
