// The head, body and gun models the soldier wears.
#include <gtest/gtest.h>

#include "game/player/SkinController.h"
#include "unit/player/SoldierArena.h"

namespace {

// Stores an index or a gun name in the shared game data, has the controllers apply it, and reads
// back which model objects are active. The gun goes through the base fixture's Hold, which also
// calls SetGun; body and head are applied by calling the skin controller directly. The tests
// compare the whole list that Shown returns, so a sibling model left on fails them just as a
// missing one does.
class SoldierSkin : public testing_support::SoldierArena {
protected:
    // The names of the shown children of `parent` whose name contains `part`.
    std::vector<std::string> Shown(engine::GameObject* parent, std::string_view part = "") {
        std::vector<std::string> out;
        for (size_t i = 0; i < parent->childCount(); ++i) {
            engine::GameObject* c = parent->child(i);
            // An empty `part` is found at position 0 of every name, so the default lets all active
            // children through.
            if (c->activeSelf() && c->name().find(part) != std::string::npos) out.push_back(c->name());
        }
        return out;
    }
    game::SkinController* skin() { return player->GetComponent<game::SkinController>(); }
};

TEST_F(SoldierSkin, TheSavedIndexNamesTheModelAndOnlyThatOneIsShown) {
    const struct {
        int index;
        const char* body;
        const char* head;
    } cases[] = {{0, "Body01", "Head01"}, {8, "Body09", "Head09"}, {9, "Body10", "Head10"}, {19, "Body20", "Head20"}};
    engine::GameObject* model = player->Find("Model");
    EXPECT_EQ(skin()->bodyType.size(), 20u);
    EXPECT_EQ(skin()->headType.size(), 20u);
    // The index counts from 0 and the names from 01, so 8 gives Body09 and 9 gives Body10, where
    // the leading zero ends.
    for (const auto& c : cases) {
        game::GameData::GetInstance().SetBodyIndex(c.index);
        game::GameData::GetInstance().SetHeadIndex(c.index);
        skin()->SetBody();
        skin()->SetHead();
        EXPECT_EQ(Shown(model, "Body"), std::vector<std::string>{c.body});
        EXPECT_EQ(Shown(model, "Head"), std::vector<std::string>{c.head});
    }
}

TEST_F(SoldierSkin, TheHandHoldsTheGunInUseOrNothing) {
    engine::GameObject* hand = skin()->RightgunType.get();
    ASSERT_NE(hand, nullptr);
    // Hold has not been called yet: this is the gun the soldier has after SetUp.
    EXPECT_EQ(Shown(hand), std::vector<std::string>{"PistolDefault"});
    Hold("SniperRifleDefault");
    EXPECT_EQ(Shown(hand), std::vector<std::string>{"SniperRifleDefault"});
    Hold("MiniGunDefault");  // no model of that name in the hand
    EXPECT_TRUE(Shown(hand).empty());
}

}  // namespace
