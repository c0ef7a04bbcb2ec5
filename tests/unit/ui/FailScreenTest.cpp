// The fail screen: the level's progress as far as the player got, the revival for a video and
// the way back to the start screen.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GameState.h"
#include "game/level/MapManager.h"
#include "game/ui/FailUIManager.h"
#include "game/ui/LevelProItem.h"
#include "game/ui/LevelProgressBar.h"
#include "unit/ui/ScreenFixture.h"

namespace {

using game::FailUIManager;
using game::GameData;

// The tests read the screen through its own component. The progress is written straight to the
// save data, so no enemy or real death is involved.
class FailScreen : public ui_test::ScreenFixture {
protected:
    // Writes the progress first and opens the screen last, because the screen takes its contents
    // from that progress as it shows. Hiding it beforehand makes a second call in the same test a
    // fresh showing and not a call on an open screen. Passing 0 for newGame gives the guide level.
    FailUIManager& Die(int levelNum, int miniLevelNum, int newGame = 1) {
        GameData& data = GameData::GetInstance();
        data.SetNewGame(newGame);
        data.SetLevelNum(levelNum);
        data.SetMiniLevelNum(miniLevelNum);
        game::GameManager::instance->SumLevelNum();
        ui().HideFailView();
        ui().OpenFailView();
        return *ui().FailUI->GetComponent<FailUIManager>();
    }
    const engine::GameObject& Points(FailUIManager& screen) { return screen.levelPoints->gameObject(); }
    std::string Face(FailUIManager& screen, int i) {
        return game::LevelPointAt(Points(screen), i)->GetComponent<engine::Image>()->sprite;
    }
};

TEST_F(FailScreen, PointsUpToTheOneReachedShowReachedWithLinesBetweenThePassedOnes) {
    FailUIManager& screen = Die(3, 2);
    const std::vector<int>& kinds = game::MapManager::instance->LevelRecord(3).MiniLevel;
    // The player is placed on mini level 2, so the level needs at least points 0, 1 and 2 for the
    // checks on reached points to mean anything.
    ASSERT_GE(kinds.size(), 3u);
    const std::vector<std::string>& faces = ui().levelProImgs;
    Frames(2);  // the faces are set one frame after the screen shows
    const int count = game::LevelPointCount(Points(screen));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        // With mini level 2 reached, points 0 to 2 carry faces[3] and every later point faces[2].
        EXPECT_EQ(Face(screen, i), i <= 2 ? faces[3] : faces[2]);
        // The list of lines may be shorter than the list of points, as a line needs a point at
        // both ends.
        if (i < static_cast<int>(screen.levelProLine.size())) {
            EXPECT_EQ(screen.levelProLine[i]->activeSelf(), i < 2) << "line i joins points i and i + 1";
        }
        // Special mini levels carry their tip icon; the others and points beyond the level none.
        game::LevelProItem* point = game::LevelPointAt(Points(screen), i);
        // The range check must come first: points beyond the level have no entry in kinds. A kind
        // of 0 or 1 is special and is also the index of its picture in levelTipIcon.
        const bool special = i < static_cast<int>(kinds.size()) && kinds[i] < 2;
        EXPECT_EQ(point->miniIcon->gameObject().activeSelf(), special);
        if (special) {
            EXPECT_EQ(point->miniIcon->sprite, ui().levelTipIcon[kinds[i]]);
        }
        EXPECT_EQ(point->quan->gameObject().activeSelf(), i == 0) << "the ring stays on the first point";
    }
    EXPECT_EQ(screen.levelNumText->text, "第 1 区（3/4）");

    // A second death on the first mini level resets what the first showing lit.
    Die(3, 0);
    Frames(2);
    // Point 1 had the reached face in the first showing, so this fails if the screen only ever
    // adds reached points.
    EXPECT_EQ(Face(screen, 1), faces[2]);
    for (const engine::ObjectRef& line : screen.levelProLine) EXPECT_FALSE(line->activeSelf());
}

TEST_F(FailScreen, TheZoneTextNamesTheZoneAndThePlaceInIt) {
    struct Case {
        int levelNum;
        const char* text;
    };
    // Both ends of a zone are covered: level 4 closes zone 1 and level 5 opens zone 2. Level 17
    // follows four full zones, 4 * 4 + 1, and so is the first of zone 5.
    for (Case c : {Case{1, "第 1 区（1/4）"}, Case{4, "第 1 区（4/4）"}, Case{5, "第 2 区（1/4）"},
                   Case{17, "第 5 区（1/4）"}})
        EXPECT_EQ(FailUIManager::LevelNumText(c.levelNum), c.text);
}

TEST_F(FailScreen, TheGuideLevelShowsNoProgressAndTheFailReportNamesLevelAndMiniLevel) {
    FailUIManager& guide = Die(0, 1, 0);
    EXPECT_FALSE(guide.levelGroup->gameObject().activeSelf());
    EXPECT_FALSE(guide.levelNumText->gameObject().activeSelf());

    // An ordinary level after the guide level must bring back what the guide level hid.
    FailUIManager& screen = Die(3, 1);
    EXPECT_TRUE(screen.levelGroup->gameObject().activeSelf());
    const std::string report = Report("\"fail\"");
    EXPECT_NE(report.find("3/1"), std::string::npos) << report;
}

TEST_F(FailScreen, ARevivalNeedsAWatchedVideoAndAFailedOneLeavesTheScreenOpen) {
    // Whether a video is ready has to be set before the screen opens, as the video button is shown
    // or hidden at that moment. That is why Die is called again after the change further down.
    host->videoReady = false;
    FailUIManager& screen = Die(3, 1);
    EXPECT_FALSE(screen.Video->activeSelf());
    screen.Continue();
    EXPECT_TRUE(Shown(ui().FailUI)) << "no video: a tip, and the screen stays";
    EXPECT_NE(Report("revive_click"), "");

    host->videoReady = true;
    Die(3, 1);
    EXPECT_TRUE(screen.Video->activeSelf());
    screen.Continue();
    // Continue only asks for the video. The outcome is delivered by hand, so the time between the
    // request and the result is under the test's control.
    host->DeliverVideoOutcome(false);
    EXPECT_TRUE(Shown(ui().FailUI));
    EXPECT_EQ(Report("revive_video"), "");

    // The failed video must not use up the offer: the same open screen takes another press.
    screen.Continue();
    host->DeliverVideoOutcome(true);
    EXPECT_FALSE(Shown(ui().FailUI));
    EXPECT_TRUE(Shown(ui().GameUI));
    EXPECT_EQ(game::GameManager::instance->gameState, game::GameState::Start);
    EXPECT_NE(Report("revive_video"), "");
}

TEST_F(FailScreen, ReturningGoesBackToTheFirstMiniLevelThroughTheTransition) {
    FailUIManager& screen = Die(3, 2);
    // With the start screen hidden here, the wait below can only end when the transition itself
    // shows it.
    ui().HideStartView();
    screen.Return();
    // The progress and the states change at once, before a frame has run. Only the start screen
    // comes later, during the transition.
    EXPECT_EQ(GameData::GetInstance().MiniLevelNum(), 0);
    EXPECT_EQ(game::GameManager::instance->gameState, game::GameState::Ready);
    EXPECT_EQ(game::GameManager::instance->returnState, game::ReturnState::NoReSelf);
    EXPECT_TRUE(Shown(ui().SkipAnimationUI));
    ASSERT_TRUE(RunUntil([&] { return Shown(ui().StartUI); }, 2.0f));
    EXPECT_FALSE(Shown(ui().FailUI));
}

}  // namespace
