// The off-screen enemy arrows: the segment crossing, the border with its raised bottom edge,
// the camera projection into the canvas, and in the main scene an arrow per living enemy out
// of view, placed where the line from the character to it leaves the border.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerOptions.h"
#include "game/enemies/Enemy.h"
#include "game/ui/FindEnemy.h"
#include "game/ui/UIManager.h"
#include "tests/unit/level/MainSceneFixture.h"

namespace {

using game::FindEnemy;

// The crossing is strict: each segment must have its ends on opposite sides of the other. Merely
// touching, even with an end exactly on the other segment, does not count.
TEST(FindEnemySegments, CrossOnlyWhenEachSegmentSplitsTheOther) {
    struct Case { glm::vec3 a, b, c, d; bool crosses; glm::vec3 at; const char* what; };
    // The second diagonal is the line x + y = 4. The X meets it at (2, 2); a segment ending at (1,
    // 1) stays short of it, and one ending at (2, 2) only touches it.
    const Case cases[] = {
        {{0, 0, 0}, {4, 4, 0}, {0, 4, 0}, {4, 0, 0}, true, {2, 2, 0}, "an X"},
        {{0, 0, 5}, {10, 0, 5}, {2, -1, 0}, {2, 3, 0}, true, {2, 0, 0}, "third component dropped"},
        {{0, 0, 0}, {1, 1, 0}, {0, 4, 0}, {4, 0, 0}, false, {}, "stops short"},
        {{0, 0, 0}, {2, 2, 0}, {0, 4, 0}, {4, 0, 0}, false, {}, "ends on the other"},
        {{0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {2, 3, 0}, false, {}, "the other starts on it"},
        {{0, 0, 0}, {4, 0, 0}, {0, 1, 0}, {4, 1, 0}, false, {}, "parallel"},
        {{0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {6, 0, 0}, false, {}, "overlapping on one line"},
    };
    for (const Case& c : cases) {
        // The start value matches no expected point, so a crossing that is reported without its
        // point being written fails the checks below.
        glm::vec3 at(-99);
        EXPECT_EQ(FindEnemy::SegmentsInterPoint(c.a, c.b, c.c, c.d, at), c.crosses) << c.what;
        if (c.crosses) {
            EXPECT_NEAR(at.x, c.at.x, 1e-4f) << c.what;
            EXPECT_NEAR(at.y, c.at.y, 1e-4f) << c.what;
            // The z must be exactly 0 even when a segment lies at z = 5, since the result is a
            // point in the canvas plane.
            EXPECT_EQ(at.z, 0.0f) << c.what;
        }
    }
}

// The canvas is centred on the origin, so 1080 x 1920 spans -540 to 540 and -960 to 960. Raising
// the bottom by 320 gives -960 + 320 = -640. The corners run from the bottom left by way of the
// bottom right and the top right to the top left, so neighbours in the list share an edge.
TEST(FindEnemyBorder, CornersInOrderWithTheBottomRaisedBy320) {
    const auto p = FindEnemy::BorderPoints({1080, 1920});
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], glm::vec3(-540, -640, 0));
    EXPECT_EQ(p[1], glm::vec3(540, -640, 0));
    EXPECT_EQ(p[2], glm::vec3(540, 960, 0));
    EXPECT_EQ(p[3], glm::vec3(-540, 960, 0));
}

// Tests place enemies by canvas position and ask the component for their arrows. An enemy and its
// arrow share the same index throughout.
class FindEnemyScene : public testing_support::MainSceneFixture {
protected:
    // The scene must stand and its enemies be registered before the game screen opens, since the
    // screen takes its targets from the manager's list. The fatal checks keep a test body from
    // running with an empty list or null pointers.
    void SetUp() override {
        MainSceneFixture::SetUp();
        ASSERT_FALSE(Enemies().empty());
        game::UIManager::GetInstance().OpenGameView();
        Frames(1);
        engine::GameObject* object = game::UIManager::GetInstance().GameUI->Find("FindEnemy");
        ASSERT_NE(object, nullptr);
        finder = object->GetComponent<FindEnemy>();
        ASSERT_NE(finder, nullptr);
        camera = world->FindWithTag("MainCamera");
        ASSERT_NE(camera, nullptr);
    }
    // This is the manager's own list and not a copy, so a test that shrinks, clears or extends it
    // changes what the game screen sees at its next showing.
    std::vector<engine::ObjectRef>& Enemies() { return game::GameManager::GetInstance().EnemyList; }
    engine::GameObject& Player() { return *game::GameManager::GetInstance().Player.get(); }
    engine::GameObject& Arrow(size_t i) { return *finder->find->child(i); }
    glm::vec2 ArrowAt(size_t i) { return Arrow(i).GetComponent<engine::RectTransform>()->anchoredPosition; }

    // The floor point (at the character's height) that the camera shows at canvas-local `p`:
    // a ray through the 60-degree frustum, worked out here apart from the component.
    glm::vec3 FloorPointAt(glm::vec2 p) {
        // A point on the edge of the canvas lies on the edge of the frustum: p.y = 960 adds
        // tan(30°) times the up vector to the forward one. The horizontal part is narrowed by the
        // aspect, 1080 / 1920 = 0.5625. The fixed half sizes make this valid only for the 1080 x
        // 1920 canvas.
        const engine::Transform& t = camera->transform();
        const float tanHalf = std::tan(glm::radians(30.0f));
        const glm::vec3 dir = t.forward() + t.right() * (p.x / 540.0f) * tanHalf * (1080.0f / 1920.0f) +
                              t.up() * (p.y / 960.0f) * tanHalf;
        const float floorY = Player().transform().position().y;
        // Solves camera height + s * dir.y = floor height for s. The direction needs no unit
        // length, because s scales it, but it must not run level with the floor, or dir.y would be
        // 0.
        const float s = (floorY - t.position().y) / dir.y;
        return t.position() + dir * s;
    }
    // Places the enemy and updates its arrow directly, without a frame in between in which
    // anything could move. The second argument is the character's canvas position, where the line
    // to the enemy starts.
    void PutEnemy(size_t i, glm::vec2 canvasPoint) {
        Enemies()[i]->transform().SetPosition(FloorPointAt(canvasPoint));
        finder->SetArrow(static_cast<int>(i), finder->WorldToCanvas(Player().transform().position()));
    }

    FindEnemy* finder = nullptr;
    engine::GameObject* camera = nullptr;
};

TEST_F(FindEnemyScene, ProjectsAsTheCameraShows) {
    // The last point lies beyond the half width of 540, so the projection must go on past the edge
    // and not clamp to it; the arrows depend on such positions.
    for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(300, -500), glm::vec2(-520, 900), glm::vec2(900, 100)}) {
        const glm::vec3 q = finder->WorldToCanvas(FloorPointAt(p));
        EXPECT_NEAR(q.x, p.x, 0.5f);
        EXPECT_NEAR(q.y, p.y, 0.5f);
        EXPECT_EQ(q.z, 0.0f);
    }
}

TEST_F(FindEnemyScene, EveryEnemyOfTheMiniLevelHasAnArrowWithThePatrolPicture) {
    ASSERT_EQ(finder->target.size(), Enemies().size());
    // There may be more arrows than enemies, since arrows are kept for later mini levels; there
    // must never be fewer.
    ASSERT_GE(finder->find->childCount(), Enemies().size());
    for (size_t i = 0; i < Enemies().size(); ++i) {
        // The addresses are compared: the enemy must hold the very arrow at its own index, or its
        // state would show on another enemy's arrow.
        EXPECT_EQ(Enemies()[i]->GetComponent<game::Enemy>()->GetArrow(), &Arrow(i));
        EXPECT_EQ(Arrow(i).GetComponent<engine::Image>()->sprite, "UI/ArrowPatrol");
        EXPECT_EQ(Arrow(i).transform().localScale(), glm::vec3(2, 2, 2));
    }
}

TEST_F(FindEnemyScene, AnEnemyOutOfViewGetsAnArrowOnTheBorderPointingAtIt) {
    const glm::vec3 P = finder->WorldToCanvas(Player().transform().position());
    // The enemy has the character's canvas height, so the line between them is level and leaves
    // through the right edge at x = 540.
    PutEnemy(0, {P.x + 1500, P.y});  // far off the right edge
    ASSERT_TRUE(Arrow(0).activeSelf());
    EXPECT_NEAR(ArrowAt(0).x, 540.0f, 1e-3f);
    const glm::vec3 Q = finder->WorldToCanvas(Enemies()[0]->transform().position());
    // on the line from the character to the enemy, and turned along it
    const glm::vec2 toQ = glm::normalize(glm::vec2(Q - P)), toArrow = glm::normalize(ArrowAt(0) - glm::vec2(P));
    // Both vectors have length 1, so a dot product of 1 means the same direction, while an arrow
    // on the opposite side would give -1.
    EXPECT_NEAR(glm::dot(toQ, toArrow), 1.0f, 1e-3f);
    // The arrow's picture points along its local up axis, so that axis, once rotated, must lead to
    // the enemy.
    const glm::vec3 up = Arrow(0).transform().rotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::dot(glm::vec2(up), toQ), 1.0f, 1e-3f);
    const engine::GameObject* icon = Arrow(0).Find("Image");
    ASSERT_NE(icon, nullptr);
    const glm::vec3 iconUp = icon->transform().rotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(iconUp.y, 1.0f, 1e-4f) << "the inner icon stays upright";

    PutEnemy(0, {-800, 1500});  // beyond the top left
    ASSERT_TRUE(Arrow(0).activeSelf());
    const glm::vec2 at = ArrowAt(0);
    // Which edge the line crosses depends on where the character stands, so the left edge and the
    // top edge are both accepted.
    EXPECT_TRUE(std::abs(at.x + 540) < 1e-2f || std::abs(at.y - 960) < 1e-2f) << at.x << ", " << at.y;
}

TEST_F(FindEnemyScene, OnScreenAboveTheStripNoArrowButInTheStripAnArrowOnTheRaisedEdge) {
    PutEnemy(0, {200, 300});
    EXPECT_FALSE(Arrow(0).activeSelf());
    const glm::vec3 P = finder->WorldToCanvas(Player().transform().position());
    // The line crosses the raised edge only if it starts above it. With the character inside the
    // strip, both ends would lie below -640 and there would be no crossing to check.
    ASSERT_GT(P.y, -640.0f) << "the character stands above the strip";
    // The x is the character's own, so the line runs straight down and meets no edge but the
    // bottom one.
    PutEnemy(0, {P.x, -900});  // on screen, inside the bottom 320 units
    ASSERT_TRUE(Arrow(0).activeSelf());
    EXPECT_NEAR(ArrowAt(0).y, -640.0f, 1e-3f);
}

TEST_F(FindEnemyScene, AnEnemyJustBeyondTheEdgeByLessThanTheOffsetGetsNoArrow) {
    finder->targetOffset = 3.0f;
    const glm::vec3 P = finder->WorldToCanvas(Player().transform().position());
    PutEnemy(0, {560, P.y});  // 20 units past the right edge: pulled back inside by 3 world units
    EXPECT_FALSE(Arrow(0).activeSelf());
    // The same position with no offset gets its arrow, which shows that the offset alone
    // suppressed it above.
    finder->targetOffset = 0.0f;
    PutEnemy(0, {560, P.y});
    EXPECT_TRUE(Arrow(0).activeSelf());
}

TEST_F(FindEnemyScene, TheBorderFollowsTheCanvasWhenTheWindowChangesSize) {
    engine::Canvas* canvas = engine::FindCanvas(finder->gameObject());
    ASSERT_NE(canvas, nullptr);
    // wider than the reference, taller than it, then back: the canvas grows along the free axis
    for (glm::vec2 screen : {glm::vec2(1920, 1080), glm::vec2(1080, 2400), glm::vec2(540, 960)}) {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        canvas->SetScreenSize(screen.x, screen.y);
        // The component picks up the new canvas size during a frame, so its border is stale until
        // one has run.
        Frames(1);
        const glm::vec2 size = canvas->size();
        EXPECT_EQ(finder->points, FindEnemy::BorderPoints(size));
        // far to the right of the character, at its depth: the arrow sits on the right edge
        Enemies()[0]->transform().SetPosition(Player().transform().position() + glm::vec3(60, 0, 0));
        finder->SetArrow(0, finder->WorldToCanvas(Player().transform().position()));
        ASSERT_TRUE(Arrow(0).activeSelf());
        EXPECT_NEAR(ArrowAt(0).x, size.x / 2, 1e-2f);
    }
}

TEST_F(FindEnemyScene, ADeadEnemysArrowIsHiddenEveryFrame) {
    const glm::vec3 P = finder->WorldToCanvas(Player().transform().position());
    PutEnemy(0, {P.x + 1500, P.y});
    ASSERT_TRUE(Arrow(0).activeSelf());
    // The damage is far more than an enemy should have, so one hit is enough.
    Enemies()[0]->GetComponent<game::Enemy>()->Hit(1000000);  // killed
    Frames(1);
    EXPECT_FALSE(Arrow(0).activeSelf());
    // Switching the arrow on by hand shows that it is hidden again on each frame, and not just
    // once at the moment of death.
    Arrow(0).SetActive(true);
    Frames(1);
    EXPECT_FALSE(Arrow(0).activeSelf());
}

TEST_F(FindEnemyScene, ArrowsAreReusedAcrossMiniLevelsExtrasHiddenAndMissingOnesAdded) {
    auto& ui = game::UIManager::GetInstance();
    const size_t count = Enemies().size();
    // A real copy, unlike the reference that Enemies() returns: it survives the shrinking below
    // and restores the list afterwards.
    const std::vector<engine::ObjectRef> original = Enemies();
    engine::GameObject* first = &Arrow(0);

    Enemies().resize(count - 1);  // a mini level with one enemy fewer
    // Only a new showing matches the arrows to the list, so each change to the list is followed by
    // hiding and opening the screen.
    ui.HideGameView();
    ui.OpenGameView();
    EXPECT_EQ(finder->find->childCount(), count);
    EXPECT_EQ(&Arrow(0), first) << "arrows are kept, not made anew";
    EXPECT_FALSE(Arrow(count - 1).activeSelf());
    EXPECT_EQ(finder->target.size(), count - 1);

    Enemies() = original;
    // The same enemy is listed again because only the length of the list matters for the number of
    // arrows. With two extra entries the new arrows get the indexes count and count + 1.
    Enemies().push_back(original[0]);
    Enemies().push_back(original[0]);
    ui.HideGameView();
    ui.OpenGameView();
    ASSERT_EQ(finder->find->childCount(), count + 2);
    // An arrow added later must look like those that came with the scene: the same scale, and flat
    // in the canvas plane.
    EXPECT_EQ(Arrow(count + 1).transform().localScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(Arrow(count + 1).transform().localPosition().z, 0.0f);
}

TEST_F(FindEnemyScene, AScreenShownBeforeTheEnemiesWereRegisteredTakesThemOnItsNextFrame) {
    const std::vector<engine::ObjectRef> enemies = Enemies();
    auto& ui = game::UIManager::GetInstance();
    ui.HideGameView();
    Enemies().clear();
    ui.OpenGameView();
    EXPECT_TRUE(finder->target.empty());
    // The list is filled while the screen is already open and without another showing, so only the
    // component's own frame can notice the enemies.
    Enemies() = enemies;
    Frames(1);
    ASSERT_EQ(finder->target.size(), enemies.size());
    EXPECT_EQ(enemies[0]->GetComponent<game::Enemy>()->GetArrow(), &Arrow(0));
}

}  // namespace

namespace {

// The arrow's pictures follow its enemy's state, in the look the player chose when the game
// screen showed: the usual chevron and red triangle, or the colour-safe eye and exclamation mark.
TEST_F(FindEnemyScene, AnArrowShowsItsEnemysStateInTheLookThePlayerChose) {
    struct Case {
        bool colourSafe;
        const char *patrol, *alerted;
    };
    const Case cases[] = {{false, "UI/ArrowPatrol", "UI/ArrowAlerted"}, {true, "UI/ArrowEye", "UI/ArrowExclaim"}};
    auto& ui = game::UIManager::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patrol);
        // The choice is read when the screen shows, so it has to be made before the screen is
        // opened again.
        game::PlayerOptions::SetColourSafeSigns(c.colourSafe);
        ui.HideGameView();
        ui.OpenGameView();  // the next mini level's showing
        auto* picture = Arrow(0).GetComponent<engine::Image>();
        EXPECT_EQ(picture->sprite, c.patrol) << "as the screen shows";
        game::Enemy& enemy = *Enemies()[0]->GetComponent<game::Enemy>();
        enemy.ChangeState(game::EnemyState::Alert);
        // The picture follows the state on a frame and not within ChangeState, so one frame must
        // run before each check.
        Frames(1);
        EXPECT_EQ(picture->sprite, c.alerted);
        enemy.ChangeState(game::EnemyState::Patrol);
        Frames(1);
        EXPECT_EQ(picture->sprite, c.patrol);
    }
}

}  // namespace
