#pragma once
// The main scene drawn in an offscreen window: MainSceneFixture with a renderer attached and
// the screen manager's canvas fitted to the window, and Shoot() to write a frame for a golden
// comparison. The fixtures of the screens' and the stand-in host's golden pictures start here.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "OffscreenGl.h"
#include "engine/render/PngWriter.h"
#include "engine/ui/Canvas.h"
#include "game/ui/UIManager.h"
#include "level/MainSceneFixture.h"

namespace render_test {

class MainSceneShots : public testing_support::MainSceneFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenWindow(window));
        MainSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(AttachRenderer(*world, *window, renderer));
        const glm::ivec2 size = window->drawableSize();
        ui = game::UIManager::instance;
        ASSERT_NE(ui, nullptr);
        ui->gameObject().GetComponent<engine::Canvas>()->SetScreenSize(float(size.x), float(size.y));
    }
    void TearDown() override {
        renderer.reset();  // before the World it is registered with
        MainSceneFixture::TearDown();
        window.reset();
    }
    // The save of the shots' player: past the guide, on level 2, with 1520 coins and 12 diamonds.
    static void SaveOfASecondLevelPlayer(engine::KeyValueStore& save) {
        save.SetInt("NewGame", 1);
        save.SetInt("LevelNum", 2);
        save.SetInt("Money", 1520);
        save.SetInt("Diamond", 12);
    }
    // `frames` frames (a screen's opening animation), then the picture written for the comparison.
    std::string Shoot(const std::string& name, int frames = 60) {
        Frames(frames);
        std::vector<uint8_t> pixels;
        renderer->ReadPixels(pixels);
        const glm::ivec2 size = renderer->viewport();
        const std::string path = golden::OutDir().string() + "/" + name + ".shot.png";
        EXPECT_TRUE(engine::WritePng(path, size.x, size.y, pixels).ok()) << path;
        return path;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    game::UIManager* ui = nullptr;
};

}  // namespace render_test
