// The player's options on the start screen's settings panel: each row's button steps through
// its choices, shows the one in force and writes the save at once; the open panel fits the
// phone's window; and every option is still there, shown by the panel, after a restart.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerOptions.h"
#include "game/ui/StartUIManager.h"
#include "game/ui/UIManager.h"
#include "unit/level/MainSceneFixture.h"

namespace {

namespace fs = std::filesystem;
using game::PlayerOptions;

// Path from the start screen's root object; a row's button name is appended to it, and "/Value"
// after that for the row's text.
constexpr const char* kPanel = "SettingPanel/Panel/";

// One settings row and what it should do. `stored` and `shown` run in parallel: entry 0 is the
// state before a tap and entry n the state after n taps, so a list of four means three taps. The
// lists end on the value they began with, which proves that the choices wrap round.
struct Row {
    const char* button;                // under the panel
    std::string_view key;              // its saved key
    std::vector<int> stored;           // the saved values, tap by tap from an unset save
    std::vector<std::string> shown;    // the words shown with each
};

const std::vector<Row>& Rows() {
    // The order matters: the restart test picks the joystick size as entry 1 and lists its
    // expected words in this same order.
    static const std::vector<Row> rows = {
        {"JoystickBtn", PlayerOptions::kJoystickPlacementKey, {0, 1, 0}, {"浮动", "固定", "浮动"}},
        {"JoystickSizeBtn", PlayerOptions::kJoystickSizeKey, {0, 1, -1, 0}, {"中", "大", "小", "中"}},
        {"LeftHandedBtn", PlayerOptions::kLeftHandedKey, {0, 1, 0}, {"关", "开", "关"}},
        {"FrameRateBtn", PlayerOptions::kFrameRateKey, {0, 30, 60, 0}, {"屏幕", "30", "60", "屏幕"}},
        {"ColourSafeBtn", PlayerOptions::kColourSafeSignsKey, {0, 1, 0}, {"关", "开", "关"}},
        {"VisionConesBtn", PlayerOptions::kVisionConesKey, {0, 1, 0}, {"关", "开", "关"}},
    };
    return rows;
}

// Runs the main scene on a save file on disk instead of one that dies with the session, so a test
// can close the game and load what was written.
class OptionsPanel : public testing_support::MainSceneFixture {
protected:
    std::unique_ptr<engine::KeyValueStore> OpenStore() override {
        return std::move(engine::KeyValueStore::Open(savePath)).value();
    }
    // The store is closed before its folder is deleted. The error_code overload keeps a failed
    // delete from throwing out of the teardown.
    void TearDown() override {
        MainSceneFixture::TearDown();
        store.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // Looked up afresh on each call, because Restart replaces the scene and a kept reference would
    // point into the old one.
    engine::GameObject& Screen() { return *game::UIManager::instance->StartUI.get(); }
    engine::GameObject& Part(const std::string& path) {
        engine::GameObject* o = Screen().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    std::string Shown(const Row& row) {
        return Part(std::string(kPanel) + row.button + "/Value").GetComponent<engine::Text>()->text;
    }
    // Clicks the component directly, so neither the pointer nor the layout decides whether the tap
    // lands.
    void Tap(const Row& row) { Part(std::string(kPanel) + row.button).GetComponent<engine::Button>()->Click(); }
    void OpenPanel() {
        game::StartUIManager::_instance->SetSetting();
        Frames(20);
    }
    // The game closed and started again on the same save file.
    void Restart() {
        // The session goes first because it was given a bare pointer to the store. `world` must
        // then be set again, as it pointed into the session just destroyed.
        session.reset();
        store.reset();
        store = OpenStore();
        session = std::make_unique<game::GameSession>(game::GameSession::ContentSettings(), store.get());
        world = &session->world();
        ASSERT_TRUE(world->LoadScene("Main").ok());
        Frames(2);
    }

    // The process id keeps test programs running side by side off each other's save. This member
    // must stay above `savePath`, which is built from it.
    const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("stillfire-options-" + std::to_string(getpid()));
        fs::create_directories(f);
        return f;
    }();
    const std::string savePath = (folder / "save.db").string();
};

TEST_F(OptionsPanel, EachRowStepsThroughItsChoicesShowsTheOneInForceAndSavesIt) {
    OpenPanel();
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.button);
        for (size_t tap = 0; tap < row.stored.size(); ++tap) {
            // Pass 0 checks the row untouched. For the frame rate the passes then expect 30, 60
            // and 0 again.
            if (tap > 0) Tap(row);
            // No frame runs between the tap and this read, so a save put off to a later frame
            // would fail here.
            EXPECT_EQ(store->GetInt(row.key), row.stored[tap]) << "after " << tap << " taps";
            EXPECT_EQ(Shown(row), row.shown[tap]) << "after " << tap << " taps";
        }
    }
}

TEST_F(OptionsPanel, TheOpenPanelFitsThePhonesWindowWithNoRowOverAnother) {
    engine::Canvas& canvas = *game::UIManager::instance->gameObject().GetComponent<engine::Canvas>();
    canvas.SetScreenSize(540, 960);
    OpenPanel();
    engine::GameObject& panel = Part("SettingPanel/Panel");
    ASSERT_TRUE(panel.activeInHierarchy());
    // The loop below treats each child as a row, so anything added to the panel changes this count
    // and must meet the same limits.
    ASSERT_EQ(panel.childCount(), 8u) << "sound, shake and the six options";
    std::vector<engine::UiRect> rows;
    for (size_t i = 0; i < panel.childCount(); ++i) {
        const engine::UiRect r = panel.child(i)->GetComponent<engine::RectTransform>()->ScreenRect();
        SCOPED_TRACE(panel.child(i)->name());
        EXPECT_GE(r.min.x, 0);
        EXPECT_GE(r.min.y, 0);
        EXPECT_LE(r.max.x, 540);
        EXPECT_LE(r.max.y, 960);
        // The minimum height scales with the canvas: at a scale of 0.5 a row needs 69.5 pixels,
        // the half pixel being slack for rounding.
        EXPECT_GE(r.max.y - r.min.y, 140 * canvas.scale() - 0.5f) << "thumb-sized";
        // Two rows overlap only if they cross on both axes. The comparisons are strict, so rows
        // spanning 100 to 170 and 170 to 240 may touch.
        for (const engine::UiRect& other : rows)
            EXPECT_FALSE(r.min.x < other.max.x && other.min.x < r.max.x && r.min.y < other.max.y &&
                         other.min.y < r.max.y);
        rows.push_back(r);
    }
}

TEST_F(OptionsPanel, EveryOptionSurvivesARestartAndThePanelShowsIt) {
    OpenPanel();
    // One step from the default for each; the size two steps, to the small joystick.
    for (const Row& row : Rows()) Tap(row);
    Tap(Rows()[1]);
    Restart();
    // Read before the panel is opened again, so these values come from the reloaded save and not
    // from anything the panel does on opening.
    EXPECT_EQ(PlayerOptions::Placement(), game::JoystickPlacement::Fixed);
    EXPECT_EQ(PlayerOptions::Size(), game::JoystickSize::Small);
    EXPECT_TRUE(PlayerOptions::LeftHanded());
    EXPECT_EQ(PlayerOptions::FrameRate(), game::FrameRateCap::Thirty);
    EXPECT_TRUE(PlayerOptions::ColourSafeSigns());
    EXPECT_TRUE(PlayerOptions::VisionCones());
    OpenPanel();
    const std::vector<std::string> expected = {"固定", "小", "开", "30", "开", "开"};
    for (size_t i = 0; i < Rows().size(); ++i) EXPECT_EQ(Shown(Rows()[i]), expected[i]) << Rows()[i].button;
}

}  // namespace
