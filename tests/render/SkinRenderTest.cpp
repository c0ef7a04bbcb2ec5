// The soldier's skins on screen: a close camera behind and above him, as the game's camera but
// nearer, and the pixels around him compared between skins.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "OffscreenGl.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/player/SkinController.h"
#include "level/MainSceneFixture.h"

namespace {

class SoldierCloseUp : public testing_support::MainSceneFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::OpenWindow(window));
        MainSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(render_test::AttachRenderer(*world, *window, renderer));
        Frames(5);
        player = game::GameManager::GetInstance().Player.get();
        ASSERT_NE(player, nullptr);
        skin = player->GetComponent<game::SkinController>();
        camera = world->FindWithTag("MainCamera");
        ASSERT_TRUE(skin && camera);
        // Out in the open, facing +z: nothing of the level stands between him and the camera.
        player->transform().SetPosition({60, 0, 60});
        player->transform().SetRotation(glm::quat(1, 0, 0, 0));
    }
    void TearDown() override {
        renderer.reset();  // before the World it is registered with
        MainSceneFixture::TearDown();
        window.reset();
    }

    // The soldier in a skin, drawn by default from 3.5 m behind and 2.5 m above.
    std::vector<uint8_t> Picture(int headIndex, int bodyIndex, glm::vec3 from = {0, 2.5f, -3.5f}, glm::vec3 look = {0, 1.0f, 0}) {
        game::GameData::GetInstance().SetHeadIndex(headIndex);
        game::GameData::GetInstance().SetBodyIndex(bodyIndex);
        skin->SetHead();
        skin->SetBody();
        const glm::vec3 at = player->transform().position();
        camera->transform().SetPosition(at + from);
        camera->transform().LookAt(at + look);
        renderer->Render(*world);
        std::vector<uint8_t> pixels;
        renderer->ReadPixels(pixels);
        return pixels;
    }

    // The share of pixels that differ clearly between two pictures, in the middle third of the
    // width and the middle half of the height, where the soldier stands.
    double Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) const {
        const glm::ivec2 size = renderer->viewport();
        int differing = 0, total = 0;
        for (int y = size.y / 4; y < size.y * 3 / 4; ++y)
            for (int x = size.x / 3; x < size.x * 2 / 3; ++x) {
                const size_t i = (size_t(y) * size_t(size.x) + size_t(x)) * 4;
                const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
                differing += d > 40;
                ++total;
            }
        return double(differing) / total;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    engine::GameObject* player = nullptr;
    engine::GameObject* camera = nullptr;
    game::SkinController* skin = nullptr;
};

TEST_F(SoldierCloseUp, TwoSkinsGiveClearlyDifferentPictures) {
    const std::vector<uint8_t> base = Picture(0, 0);
    EXPECT_EQ(Picture(0, 0), base) << "the same skin draws the same picture";

    engine::GameObject* model = player->Find("Model");
    model->SetActive(false);
    const std::vector<uint8_t> empty = Picture(0, 0);
    model->SetActive(true);
    const double soldier = Difference(base, empty);
    EXPECT_GT(soldier, 0.03) << "the soldier covers part of the close-up";

    // Pairs of skins that share neither head nor body; each must change a good part of the
    // soldier's own pixels (the close-up also holds floor and walls).
    const struct {
        int head, body;
    } others[] = {{8, 14}, {13, 3}, {19, 19}};
    for (const auto& o : others) {
        const double changed = Difference(base, Picture(o.head, o.body));
        EXPECT_GT(changed, soldier * 0.3) << "head " << o.head + 1 << " body " << o.body + 1;
    }
}

}  // namespace
