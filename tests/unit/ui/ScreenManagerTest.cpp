// The screen manager: the open step every screen goes through, the tip panel, the arrow
// pictures, and the transition cover sweeping in and out for each way through it.
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GameState.h"
#include "game/core/GameSession.h"
#include "game/level/MapManager.h"
#include "unit/ui/ScreenFixture.h"

namespace {

using game::ReturnState;

// Counts the show-time work of the screen it sits on.
class ShowCounter : public engine::Component {
public:
    int shows = 0;

protected:
    void OnShow() override { ++shows; }
};

class ScreenManager : public ui_test::ScreenFixture {};

TEST_F(ScreenManager, OpeningPutsAMovedScreenBackOnItsAnchorsAtScaleOneAndShowsItOnce) {
    engine::GameObject& fail = *ui().FailUI;
    auto& counter = fail.AddComponent<ShowCounter>();
    ui().OpenFailView();
    ASSERT_EQ(counter.shows, 1);
    ui().HideFailView();
    auto* rect = fail.GetComponent<engine::RectTransform>();
    rect->anchoredPosition = {120, -40};
    rect->sizeDelta = {-200, 300};
    fail.transform().SetLocalScale({0.2f, 0.2f, 1});

    ui().OpenFailView();
    EXPECT_EQ(rect->offsetMin(), glm::vec2(0));
    EXPECT_EQ(rect->offsetMax(), glm::vec2(0));
    EXPECT_EQ(fail.transform().localScale(), glm::vec3(1));
    const engine::UiRect onCanvas = rect->CanvasRect();
    EXPECT_EQ(onCanvas.min, glm::vec2(0));
    EXPECT_EQ(onCanvas.max, glm::vec2(1080, 1920)) << "a screen on the canvas corners fills it";
    EXPECT_EQ(counter.shows, 2);

    fail.transform().SetLocalScale({0.5f, 0.5f, 1});
    ui().OpenFailView();
    EXPECT_EQ(counter.shows, 2) << "opening a shown screen repeats the step, not the show-time work";
    EXPECT_EQ(fail.transform().localScale(), glm::vec3(1));

    ui().HideFailView();
    EXPECT_FALSE(fail.activeSelf());
}

TEST_F(ScreenManager, ASecondTipRestartsItsAnimationAndReplacesTheText) {
    engine::GameObject& tip = world->CreateObject("TipUI", ui().StartUI->parent());
    engine::GameObject& panel = world->CreateObject("Tip", &tip);
    engine::Text& text = world->CreateObject("Text", &panel).AddComponent<engine::Text>();
    engine::Animator& anim = tip.AddComponent<engine::Animator>();
    anim.SetController("UI/Tip");
    tip.SetActive(false);
    ui().TipUI = tip;

    ui().OpenTipView("暂无广告！");
    EXPECT_TRUE(tip.activeSelf());
    EXPECT_EQ(text.text, "暂无广告！");
    EXPECT_TRUE(anim.IsInState("Tip"));
    Frames(30);
    const float partWay = anim.normalizedTime();
    ASSERT_GT(partWay, 0.0f);
    ui().OpenTipView("钱币不足！");
    EXPECT_EQ(text.text, "钱币不足！");
    EXPECT_LT(anim.normalizedTime(), partWay);
    // The panel ends its own appearance.
    ASSERT_TRUE(RunUntil([&] { return !tip.activeSelf(); }, 5.0f));
}

TEST_F(ScreenManager, TheLoadingOperationsChangeNothing) {
    const bool start = Shown(ui().StartUI), gameView = Shown(ui().GameUI);
    ui().OpenLoadingView();
    ui().HideLoadingView();
    EXPECT_EQ(Shown(ui().StartUI), start);
    EXPECT_EQ(Shown(ui().GameUI), gameView);
}

TEST_F(ScreenManager, AnArrowTakesThePictureOfTheEnemysState) {
    ASSERT_EQ(ui().arrowImg.size(), 4u);  // the usual pair, then the colour-safe one
    engine::GameObject& arrow = world->CreateObject("Arrow", ui().StartUI->parent());
    engine::Image& picture = world->CreateObject("Picture", &arrow).AddComponent<engine::Image>();
    for (int entry : {1, 0, 3, 2}) {
        ui().SetArrowSprite(arrow, entry);
        EXPECT_EQ(picture.sprite, ui().arrowImg[entry]);
    }
}

// As the main scene loads nothing of the interface is shown yet: the manager opens the start
// screen on its first frame, once every object of the scene, the character too, has been made.
TEST(ScreenManagerStartUp, EveryScreenStartsHiddenAndTheManagerOpensTheStartScreen) {
    game::GameSession session(game::GameSession::ContentSettings());
    engine::World& world = session.world();
    ASSERT_TRUE(world.LoadScene("Main").ok());
    game::UIManager& ui = *game::UIManager::instance;
    const std::pair<const char*, engine::ObjectRef*> screens[] = {
        {"StartUI", &ui.StartUI},     {"SkinUI", &ui.SkinUI},
        {"GetSkinUI", &ui.GetSkinUI}, {"GetNewGunUI", &ui.GetNewGunUI},
        {"GameUI", &ui.GameUI},       {"PauseUI", &ui.PauseUI},
        {"SuccessUI", &ui.SuccessUI}, {"FailUI", &ui.FailUI},
        {"SkipAnimationUI", &ui.SkipAnimationUI}, {"WeaponUI", &ui.WeaponUI},
        {"TipUI", &ui.TipUI},
    };
    for (const auto& [name, screen] : screens) {
        EXPECT_FALSE(*screen && (*screen)->activeSelf()) << name << " is shown before the manager opens it";
    }
    world.Frame(1.0f / 60);
    ASSERT_FALSE(world.quitRequested()) << world.quitMessage();
    for (const auto& [name, screen] : screens) {
        EXPECT_EQ(*screen && (*screen)->activeSelf(), screen == &ui.StartUI) << name;
    }
    // The start screen's show-time work has run: the menu music plays and play is not running.
    EXPECT_EQ(game::GameManager::instance->gameState, game::GameState::Ready);
    EXPECT_EQ(game::SoundManager::instance->audioSource->playCount(), 1);
}

// The cover sweeps in, rebuilds at its midpoint by the way the player came, and leaves.
TEST_F(ScreenManager, TheCoverRebuildsAtItsMidpointAndLeavesForEachWayThroughIt) {
    struct Case {
        ReturnState state;
        bool startScreen;  // else the game screen opens
        int miniLevel;     // built at the midpoint
    };
    for (Case c : {Case{ReturnState::ReturnStart, true, 0}, Case{ReturnState::NoReSelf, true, 0},
                   Case{ReturnState::Success, true, 0}, Case{ReturnState::ReturnNextScene, false, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        game::GameData::GetInstance().SetMiniLevelNum(0);
        ui().HideStartView();
        ui().HideGameView();
        game::GameManager::instance->returnState = c.state;
        engine::GameObject* before = game::MapManager::instance->levelModel.get();
        ui().OpenSkipAnimationView();
        auto* cover = ui().SkipAnimationUI->GetComponent<engine::Animator>();
        Frames(2);
        EXPECT_TRUE(cover->IsInState("SkipTo"));
        EXPECT_EQ(game::MapManager::instance->levelModel.get(), before) << "nothing changes under a half cover";
        ASSERT_TRUE(RunUntil([&] { return game::MapManager::instance->levelModel.get() != before; }, 1.0f));
        EXPECT_EQ(game::GameData::GetInstance().MiniLevelNum(), c.miniLevel);
        EXPECT_EQ(Shown(ui().StartUI), c.startScreen);
        EXPECT_EQ(Shown(ui().GameUI), !c.startScreen);
        Frames(2);
        EXPECT_TRUE(cover->IsInState("SkipFrom"));
        ASSERT_TRUE(RunUntil([&] { return !Shown(ui().SkipAnimationUI); }, 1.0f));
    }
}

}  // namespace
