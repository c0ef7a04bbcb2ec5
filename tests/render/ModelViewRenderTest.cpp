// A ModelView on a canvas: a small figure kept far below the level on the UI layer, drawn with
// its own camera into a rectangle of a panel, over what the panel draws before it and under
// what comes after, its parts hiding one another by depth, turning with real time, and gone
// with its screen. The main camera, looking straight at the figure, never draws it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CanvasScene.h"
#include "GoldenImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/PngWriter.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::GameObject;

constexpr glm::vec3 kFigureAt{0, -200, 0};
// The preview's rectangle on the 540 x 960 screen (canvas scale 0.5).
constexpr glm::ivec2 kAreaLo{120, 280}, kAreaHi{420, 680};

bool Reddish(glm::ivec3 c) { return c.r > 80 && c.g < 40 && c.b < 40; }
bool Greenish(glm::ivec3 c) { return c.g > 80 && c.r < 40 && c.b < 40; }
bool Yellowish(glm::ivec3 c) { return c.r > 200 && c.g > 200 && c.b < 40; }

class ModelViewScene : public render_test::CanvasScene {
protected:
    void SetUp() override {
        OpenWorld(STILLFIRE_GENERATED_DIR);
        if (HasFatalFailure()) return;
        AttachCanvas();
        ASSERT_EQ(size, glm::ivec2(540, 960));
        // The main camera looks at a grey wall right in front of it: the depth buffer under the
        // interface is near everywhere, as in the game's close views.
        camera = &world->CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0, 1, -10});
        wall = &world->CreateObject("Wall");
        wall->transform().SetPosition({0, 1, -9});
        wall->transform().SetLocalScale({40, 40, 0.2f});
        wall->AddComponent<engine::Material>().color = {0.5f, 0.5f, 0.5f, 1};

        panel = &Element("Panel", canvasObject, {540, 960}, {1080, 1920}, glm::vec4(0.05f, 0.1f, 0.45f, 1));
        area = &Element("PreviewArea", panel, {540, 960}, {600, 800}, std::nullopt);
        view = &area->AddComponent<engine::ModelView>();
        view->distance = 4;
        view->height = 1;
        view->aimHeight = 1;
        view->fieldOfView = 40;
        view->turnSpeed = 90;
        // After the preview in the panel's order: drawn over the model (over the plank's left end).
        Element("Badge", panel, {320, 1098}, {40, 40}, glm::vec4(1, 1, 0, 1));
    }

    GameObject& Element(const char* name, GameObject* parent, glm::vec2 centre, glm::vec2 extent,
                        std::optional<glm::vec4> color) {
        GameObject& o = world->CreateObject(name, parent);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.anchoredPosition = centre;
        rt.sizeDelta = extent;
        if (color) o.AddComponent<engine::Image>().color = *color;
        return o;
    }

    // A red post 2 m tall with a plank across at 1.5 m wider than the view, and a green block
    // in front of the post's middle, listed first so that only the depth test keeps it in front.
    GameObject& BuildFigure() {
        GameObject& figure = world->CreateObject("Figure");
        figure.SetLayer(game::Layer::UI);
        figure.transform().SetPosition(kFigureAt);
        Part(figure, "Front", {0, 1, 0.6f}, {0.3f, 0.3f, 0.3f}, {0, 0.9f, 0});
        Part(figure, "Post", {0, 1, 0}, {0.6f, 2, 0.6f}, {0.9f, 0, 0});
        Part(figure, "Plank", {0, 1.5f, 0}, {6, 0.2f, 0.2f}, {0.9f, 0, 0});
        view->model = engine::ObjectRef(&figure);
        return figure;
    }
    void Part(GameObject& parent, const char* name, glm::vec3 at, glm::vec3 scale, glm::vec3 rgb) {
        GameObject& part = world->CreateObject(name, &parent);
        part.transform().SetLocalPosition(at);
        part.transform().SetLocalScale(scale);
        part.AddComponent<engine::Material>().color = glm::vec4(rgb, 1);
    }

    // A frame of `seconds` of real time, drawn by the world's own Render phase.
    void Frame(float seconds) {
        world->Frame(seconds);
        renderer->ReadPixels(pixels);
    }
    template <class Pred>
    int Count(Pred pred, glm::ivec2 lo, glm::ivec2 hi) const {
        int n = 0;
        for (int y = lo.y; y < hi.y; ++y)
            for (int x = lo.x; x < hi.x; ++x) n += pred(PixelAt(x, y));
        return n;
    }
    template <class Pred>
    int CountOutsideArea(Pred pred) const {
        return Count(pred, {0, 0}, size) - Count(pred, kAreaLo, kAreaHi);
    }
    int DifferingInArea(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) const {
        int n = 0;
        for (int y = kAreaLo.y; y < kAreaHi.y; ++y)
            for (int x = kAreaLo.x; x < kAreaHi.x; ++x) {
                const size_t i = (size_t(size.y - 1 - y) * size_t(size.x) + size_t(x)) * 4;
                n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 30;
            }
        return n;
    }

    GameObject* camera = nullptr;
    GameObject* wall = nullptr;
    GameObject* panel = nullptr;
    GameObject* area = nullptr;
    engine::ModelView* view = nullptr;
};

TEST_F(ModelViewScene, DrawsTheModelInItsRectangleOverThePanelAndUnderWhatFollows) {
    BuildFigure();
    // A perspective view and a flat one of about the same framing.
    for (float orthographicSize : {0.0f, 1.5f}) {
        SCOPED_TRACE(orthographicSize > 0 ? "orthographic" : "perspective");
        view->orthographicSize = orthographicSize;
        Frame(1.0f / 60.0f);
        const int redInside = Count(Reddish, kAreaLo, kAreaHi);
        EXPECT_GT(redInside, 8000) << "the post and the plank are drawn in the rectangle";
        EXPECT_EQ(CountOutsideArea(Reddish), 0) << "the model spills out of its rectangle";
        EXPECT_EQ(CountOutsideArea(Greenish), 0);
        // The plank is wider than the view: cut at both sides of the rectangle, at its height.
        const int plankY = 549;
        EXPECT_TRUE(Reddish(PixelAt(kAreaLo.x + 2, plankY))) << "plank at the left edge";
        EXPECT_TRUE(Reddish(PixelAt(kAreaHi.x - 3, plankY))) << "plank at the right edge";
        EXPECT_FALSE(Reddish(PixelAt(kAreaLo.x - 3, plankY)));
        EXPECT_FALSE(Reddish(PixelAt(kAreaHi.x + 2, plankY)));
        // The panel shows round the figure inside the rectangle: the view has no background of its own.
        EXPECT_TRUE(Near(PixelAt(kAreaLo.x + 10, kAreaLo.y + 10), {0.05f, 0.1f, 0.45f, 1}));
        // The badge after the view in the panel's order covers the plank.
        EXPECT_TRUE(Yellowish(PixelAt(160, plankY)));
        EXPECT_TRUE(Reddish(PixelAt(200, plankY)));
    }
}

TEST_F(ModelViewScene, PartsHideOneAnotherByDepthNotByOrder) {
    BuildFigure();
    Frame(1.0f / 60.0f);
    const glm::ivec2 centre = (kAreaLo + kAreaHi) / 2;
    EXPECT_TRUE(Greenish(PixelAt(centre.x, centre.y))) << "the block in front is hidden by the post behind it";
    EXPECT_GT(Count(Greenish, centre - 20, centre + 20), 1000);
}

TEST_F(ModelViewScene, TurnsWithRealTimeFromItsFacingEachTimeItIsShown) {
    BuildFigure();
    Frame(1.0f / 60.0f);
    const std::vector<uint8_t> first = pixels;
    Frame(0.5f);  // 45 degrees on
    EXPECT_GT(DifferingInArea(first, pixels), 2000) << "the model did not turn";
    EXPECT_EQ(CountOutsideArea(Reddish), 0);
    // Shown again, it starts from its own facing.
    panel->SetActive(false);
    panel->SetActive(true);
    Frame(1.0f / 60.0f);
    EXPECT_LT(DifferingInArea(first, pixels), 20) << "the turn did not start again";
}

TEST_F(ModelViewScene, NothingOfTheModelShowsWhileItsScreenIsHiddenNorToTheMainCamera) {
    BuildFigure();
    panel->SetActive(false);
    // The main camera looks straight at the figure, nothing between them.
    wall->SetActive(false);
    camera->transform().SetPosition(kFigureAt + glm::vec3(0, 1, -4));
    camera->transform().LookAt(kFigureAt + glm::vec3(0, 1, 0));
    Frame(1.0f / 60.0f);
    EXPECT_EQ(Count(Reddish, {0, 0}, size), 0);
    EXPECT_EQ(Count(Greenish, {0, 0}, size), 0);
    // The same figure off the UI layer is in plain sight: the camera does look at it.
    view->model->SetLayer(game::Layer::Default);
    Frame(1.0f / 60.0f);
    EXPECT_GT(Count(Reddish, {0, 0}, size), 8000);
}

// The game's own figure in a panel at phone size: body 3 and head 5, an eighth of a turn on.
TEST_F(ModelViewScene, TheSoldierInAPanelMatchesItsGolden) {
    wall->SetActive(false);
    panel->GetComponent<engine::Image>()->color = {0.16f, 0.2f, 0.3f, 1};
    GameObject& frame = Element("Frame", panel, {540, 960}, {640, 840}, glm::vec4(0.9f, 0.92f, 0.95f, 1));
    frame.GetComponent<engine::Image>()->sprite = "UI/Panel";
    frame.GetComponent<engine::Image>()->sliceBorder = 48;
    frame.SetSiblingIndex(0);  // under the preview
    panel->Find("Badge")->SetActive(false);
    auto preview = world->resources().LoadTemplate("UI/UIShowModel");
    ASSERT_TRUE(preview) << preview.error();
    GameObject* soldier = world->Instantiate(**preview);
    ASSERT_NE(soldier, nullptr);
    soldier->child(3)->SetActive(true);
    soldier->child(20 + 5)->SetActive(true);
    ASSERT_EQ(soldier->name(), "UIShowModel");
    area->SetActive(false);
    GameObject& soldierArea = Element("SoldierArea", panel, {540, 960}, {600, 800}, std::nullopt);
    soldierArea.SetSiblingIndex(1);  // over the frame's picture
    // The soldier's framing is the default; the name is how the skins screen's template finds him.
    soldierArea.AddComponent<engine::ModelView>().modelName = "UIShowModel";
    Frame(1.5f);  // 45 degrees turned
    const std::filesystem::path shot = golden::OutDir() / "model_view_soldier.png";
    ASSERT_TRUE(engine::WritePng(shot, size.x, size.y, pixels).ok());
    EXPECT_TRUE(golden::MatchesGolden("model_view_soldier", shot.string()));
}

}  // namespace
