// Choosing the target: the nearest living enemy in range and in sight, the aim tags, and the
// grenade launcher's aim through walls.
#include <gtest/gtest.h>

#include "unit/player/SoldierArena.h"

namespace {

// Places enemies and walls around the soldier, calls GetEnemy by hand and reads back its choice.
// The result lies in two places that may differ: `aim` is the enemy that can be shot, while
// `beforeaim` is the one that carries the tag, even when it cannot be shot. The tag's own flags
// then tell which of the two looks it has.
class SoldierTargeting : public testing_support::SoldierArena {
protected:
    void SetUp() override {
        SoldierArena::SetUp();
        if (HasFatalFailure()) return;
        move->isShoot = true;  // hold fire: these tests watch the choice only
        move->shootTime = -1000;
    }
    static void Kill(engine::GameObject* enemy) { enemy->GetComponent<game::Enemy>()->Hit(1000000); }
};

TEST_F(SoldierTargeting, TheNearestEnemyInSightWinsOverANearerOneBehindAWall) {
    engine::GameObject* hidden = AddEnemy({0, 0, 4});
    engine::GameObject* seen = AddEnemy({6, 0, 6});
    // The wall covers x from -1.5 to 1.5 at z = 2. It cuts the line to the enemy at (0, 0, 4),
    // while the line to (6, 0, 6) passes z = 2 at x = 2, clear of its end.
    AddWall({0, 1, 2}, {3, 3, 0.3f});
    Steps(1);
    move->GetEnemy();
    EXPECT_EQ(move->aim.get(), seen);
    EXPECT_TRUE(TagShown(seen));
    EXPECT_TRUE(Tag(seen)->isShoot);
    EXPECT_FALSE(TagShown(hidden));

    Kill(seen);
    move->GetEnemy();
    EXPECT_FALSE(move->aim) << "the one behind the wall cannot be shot";
    EXPECT_EQ(move->beforeaim.get(), hidden) << "the nearest living enemy carries the tag";
    EXPECT_TRUE(TagShown(hidden));
    EXPECT_TRUE(Tag(hidden)->isNoshoot);
    EXPECT_FALSE(TagShown(seen));

    Hold("GrenadeDefault");
    move->GetEnemy();
    EXPECT_EQ(move->aim.get(), hidden) << "a lobbed grenade needs no line of sight";
    EXPECT_TRUE(Tag(hidden)->isShoot);
}

TEST_F(SoldierTargeting, RangeTiesAndTheDead) {
    // The pistol reaches 12.
    engine::GameObject* far = AddEnemy({0, 0, 12.5f});
    move->GetEnemy();
    EXPECT_FALSE(move->aim) << "out of range";
    EXPECT_TRUE(Tag(far)->isNoshoot);

    engine::GameObject* dead = AddEnemy({0, 0, 2});
    engine::GameObject* first = AddEnemy({5, 0, 0});
    // Both stand 5 away, on opposite sides, so only their order in the list can decide. The dead
    // one at 2 would beat them if it still counted.
    engine::GameObject* second = AddEnemy({-5, 0, 0});
    Steps(1);  // the enemies take their hit points before their first frame
    Kill(dead);
    move->GetEnemy();
    EXPECT_EQ(move->aim.get(), first) << "a tie goes to the earlier enemy of the list";
    EXPECT_FALSE(TagShown(dead));
    EXPECT_FALSE(TagShown(far)) << "one tag at a time";
    (void)second;
}

TEST_F(SoldierTargeting, WithNoLivingEnemyWithinAHundredTheLastTagIsHiddenAndNothingIsFired) {
    engine::GameObject* enemy = AddEnemy({0, 0, 5});
    Steps(1);
    move->GetEnemy();
    ASSERT_TRUE(TagShown(enemy));
    Kill(enemy);
    // Alive, but at exactly 100, which the test takes as already outside the limit.
    AddEnemy({0, 0, 100});
    // Lifts the hold set in SetUp, so the full magazine below is due to the missing target alone.
    move->isShoot = false;
    Steps(10);
    EXPECT_FALSE(move->aim);
    EXPECT_FALSE(TagShown(enemy));
    EXPECT_EQ(move->bulletNum, 10) << "no target, no shot";
}

TEST_F(SoldierTargeting, TheAimTagReplaysItsLookOnlyWhenTheLookChanges) {
    engine::GameObject* enemy = AddEnemy({0, 0, 5});
    game::Selecitem* tag = Tag(enemy);
    tag->SetCanShoot();
    EXPECT_TRUE(tag->canShootAim->activeSelf());
    EXPECT_FALSE(tag->noCanShootAim->activeSelf());
    // Hidden by hand as a probe: if the second SetCanShoot applied the look again, this object
    // would come back on.
    tag->canShootAim->SetActive(false);
    tag->SetCanShoot();
    EXPECT_FALSE(tag->canShootAim->activeSelf()) << "the same look again changes nothing";
    tag->SetNoCanShoot();
    EXPECT_TRUE(tag->noCanShootAim->activeSelf());
    EXPECT_FALSE(tag->isShoot);
}

}  // namespace
