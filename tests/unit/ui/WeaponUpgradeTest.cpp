// The gun upgrade panel: the course of a gun from level 0 to the maximum (every price, the
// button offered, stars, pips, "+n" and the attack after each step), too little money or
// diamonds, one save per purchase, the cards and their signs after a spend, and closing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "unit/ui/WeaponFixture.h"

namespace {

using game::WeaponLevelUp;

// The tests prepare levels and balances in the save, open the panel for one gun and drive it with
// LvUp, Break and Return. Each purchase is followed through the save, the panel, the cards behind
// it and the screen's balances, which must all agree. One panel component serves whichever gun was
// opened last. The soldier's own figures change only when the panel of the gun in hand is closed.
class WeaponUpgrade : public ui_test::WeaponFixture {
protected:
    // Opens the weapons screen afresh before the panel, so the cards reflect the levels and
    // balances set so far; set those before calling this. The panel can be opened for a gun that
    // is listed but not owned.
    WeaponLevelUp& OpenPanel(const std::string& gun) {
        Open();
        weapons().OpenWeaponLevelUp(gun);
        EXPECT_TRUE(Shown(weapons().GunLevelUp));
        return panel();
    }
    // Stars and pips are rows of children switched on one by one, so the number of active children
    // is the figure shown. The parent must be a live reference.
    static int ShownChildren(const engine::ObjectRef& parent) {
        int n = 0;
        for (size_t i = 0; i < parent->childCount(); ++i) n += parent->child(i)->activeSelf();
        return n;
    }
    static glm::vec2 At(const engine::ComponentRef<engine::Text>& text) {
        return text->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition;
    }
};

// Following the buttons from L 0, B 0: five upgrades, a break-through, and so on to L 30, B 5.
TEST_F(WeaponUpgrade, TheWholeCourseCostsEveryPriceOnceAndEndsAtTheMaximum) {
    Save(1, {"PistolDefault", "AssaultRifleDefault"}, {"PistolDefault"}, 1);
    // Exactly the cost of the course: 100 + 200 + ... + 3000 = 46 500 money and 200 + 400 + ... +
    // 1000 = 3 000 diamonds. The last purchase of each kind is therefore paid with the balance
    // equal to its price.
    const int money = 46500, diamonds = 3000;
    Data().SetMoney(money);
    Data().SetDiamond(diamonds);
    const std::string gun = "AssaultRifleDefault";
    const int atk = Atk(gun);
    WeaponLevelUp& p = OpenPanel(gun);
    // The prices in order, as the course takes them: 'u' an upgrade for money, 'b' a
    // break-through for diamonds.
    std::string steps;
    std::vector<int> prices;
    // The course takes 35 steps; the limit of 40 only stops an endless loop if the maximum never
    // shows.
    for (int guard = 0; guard < 40 && !Shown(p.levelMax); ++guard) {
        const int level = Data().GetGunLevelNum(gun), breaks = Data().GetGunLevelBreakNum(gun);
        SCOPED_TRACE(::testing::Message() << "L " << level << " B " << breaks);
        const int attack = Data().GunAttack(atk, level, breaks);
        EXPECT_EQ(TextOf(p.gunAtk), std::to_string(attack));
        EXPECT_EQ(TextOf(Card(1).gunAtk), std::to_string(attack)) << "the card follows";
        EXPECT_EQ(ShownChildren(p.star), breaks);
        EXPECT_EQ(ShownChildren(Card(1).star), breaks);
        // Pips count the upgrades since the last break-through: five at L 5, B 0, and none again
        // at L 5, B 1.
        EXPECT_EQ(ShownChildren(p.pro), level - 5 * breaks);
        // Both prices are kept up to date at every step, including the one whose button is hidden.
        EXPECT_EQ(TextOf(p.lvUpSpendMoneyNum), std::to_string(100 * level + 100));
        EXPECT_EQ(TextOf(p.lvBreakSpendGoldNum), std::to_string(200 * breaks + 200));
        EXPECT_EQ(At(p.gunAtk), glm::vec2(409, 1));
        ASSERT_NE(Shown(p.levelUp), Shown(p.levelBreak)) << "exactly one button";
        const size_t commits = store->commits();
        if (Shown(p.levelBreak)) {
            // The gain is cut to a whole number: a fifth of the attack for a break-through, and
            // 0.15 of it for an upgrade. An attack of 115 gives 17.25, shown as +17.
            EXPECT_EQ(TextOf(p.ProAddNum), "+" + std::to_string(static_cast<int>(static_cast<float>(attack) * 0.2f)));
            // The price is taken from the fall in the balance and not from the label, so a wrong
            // charge shows up even when the label is right.
            const int before = Data().Diamond();
            p.Break();
            steps += 'b';
            prices.push_back(before - Data().Diamond());
        } else {
            EXPECT_EQ(TextOf(p.ProAddNum), "+" + std::to_string(static_cast<int>(static_cast<float>(attack) * 0.15f)));
            const int before = Data().Money();
            p.LvUp();
            steps += 'u';
            prices.push_back(before - Data().Money());
        }
        EXPECT_EQ(store->commits(), commits + 1) << "the spend and the step in one save";
        EXPECT_EQ(TextOf(weapons().goldNum), std::to_string(Data().Money()));
        EXPECT_EQ(TextOf(weapons().diamondNum), std::to_string(Data().Diamond()));
    }
    // Six runs of five upgrades with a break-through between them. None follows the last run,
    // because L 30, B 5 is the maximum.
    EXPECT_EQ(steps, "uuuuubuuuuubuuuuubuuuuubuuuuubuuuuu");
    const std::vector<int> expected = {100,  200,  300,  400,  500,  200,  600,  700,  800,  900,  1000, 400,
                                       1100, 1200, 1300, 1400, 1500, 600,  1600, 1700, 1800, 1900, 2000, 800,
                                       2100, 2200, 2300, 2400, 2500, 1000, 2600, 2700, 2800, 2900, 3000};
    EXPECT_EQ(prices, expected);
    EXPECT_EQ(Data().GetGunLevelNum(gun), 30);
    EXPECT_EQ(Data().GetGunLevelBreakNum(gun), 5);
    EXPECT_EQ(Data().Money(), 0) << "46 500 money for the whole course";
    EXPECT_EQ(Data().Diamond(), 0) << "3 000 diamonds";
    // The maximum: no button, no "+n", the attack moved to x = 525.
    EXPECT_FALSE(Shown(p.levelUp));
    EXPECT_FALSE(Shown(p.levelBreak));
    EXPECT_TRUE(Shown(p.levelMax));
    EXPECT_FALSE(Shown(p.ProAddNum));
    EXPECT_EQ(At(p.gunAtk), glm::vec2(525, 1));
    EXPECT_EQ(TextOf(p.gunAtk), std::to_string(Data().GunAttack(atk, 30, 5)));
    EXPECT_FALSE(Shown(Card(1).canLevelUp));
}

// The figures of the float rule at the first steps: 100 x 1.15 is 114.99999 in double but
// 115 in 32-bit float.
TEST_F(WeaponUpgrade, TheAttackAndGainFollowTheFloatRule) {
    // Truncation comes at the end: 10 x 1.15 x 1.15 x 1.2 is 15.87, expected as 15. At L 5, B 0 a
    // break-through is due, so the gain is 201 x 0.2 = 40.2, shown as 40, and not the 30 an
    // upgrade would give.
    struct Case {
        int atk, level, breaks, attack, gain;
    };
    const Case cases[] = {
        {100, 0, 0, 100, 15}, {100, 1, 0, 115, 17}, {10, 2, 1, 15, 2}, {100, 5, 0, 201, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.atk << " L " << c.level << " B " << c.breaks);
        EXPECT_EQ(Data().GunAttack(c.atk, c.level, c.breaks), c.attack);
        EXPECT_EQ(WeaponLevelUp::Gain(c.attack, WeaponLevelUp::BreakDue(c.level, c.breaks)), c.gain);
    }
}

TEST_F(WeaponUpgrade, TooLittleMoneyOrTooFewDiamondsSaysSoAndChangesNothing) {
    struct Case {
        int level, breaks, money, diamonds;
        const char* tip;
    };
    // Both prices are 400 (100 x 3 + 100 money, 200 x 1 + 200 diamonds) and the balance is one
    // short. The other currency is plentiful, so a step that checked the wrong one would go
    // through and fail the test.
    const Case cases[] = {{3, 0, 399, 100000, "钱币不足！"}, {10, 1, 100000, 399, "钻石不足！"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        Save(0, {"PistolDefault"}, {"PistolDefault"}, 1);
        Data().SetGunLevelNum("PistolDefault", c.level);
        Data().SetGunLevelBreakNum("PistolDefault", c.breaks);
        Data().SetMoney(c.money);
        Data().SetDiamond(c.diamonds);
        WeaponLevelUp& p = OpenPanel("PistolDefault");
        // Read after the panel opens, so only the refused purchase could raise it.
        const size_t commits = store->commits();
        // Calls the operation whose button the panel would offer at these levels.
        if (WeaponLevelUp::BreakDue(c.level, c.breaks))
            p.Break();
        else
            p.LvUp();
        EXPECT_EQ(Tip(), c.tip);
        EXPECT_EQ(store->commits(), commits);
        EXPECT_EQ(Data().Money(), c.money);
        EXPECT_EQ(Data().Diamond(), c.diamonds);
        EXPECT_EQ(Data().GetGunLevelNum("PistolDefault"), c.level);
        EXPECT_EQ(Data().GetGunLevelBreakNum("PistolDefault"), c.breaks);
    }
}

// The signs depend on shared balances, so a purchase for one gun has to refresh the cards of the
// others too. Level count 2 lists exactly the three guns used here.
TEST_F(WeaponUpgrade, ASpendPutsOutTheSignOfEveryCardItLeavesUnaffordable) {
    Save(2, {"PistolDefault", "AssaultRifleDefault", "SMGDefault"}, {"PistolDefault"}, 1);
    Data().SetGunLevelNum("SMGDefault", 5);  // a break-through due: diamonds
    Data().SetMoney(150);
    Data().SetDiamond(200);
    WeaponLevelUp& p = OpenPanel("PistolDefault");
    EXPECT_TRUE(Shown(Card(0).canLevelUp));
    EXPECT_TRUE(Shown(Card(1).canLevelUp));
    EXPECT_TRUE(Shown(Card(2).canLevelUp));
    p.LvUp();  // 100 of 150
    EXPECT_FALSE(Shown(Card(0).canLevelUp)) << "the next costs 200";
    EXPECT_FALSE(Shown(Card(1).canLevelUp)) << "50 left";
    EXPECT_TRUE(Shown(Card(2).canLevelUp)) << "its diamonds are untouched";
    // The panel is pointed at another gun without being closed first.
    weapons().OpenWeaponLevelUp("SMGDefault");
    panel().Break();
    // The 200 diamonds are gone, and at L 5, B 1 the next step is an upgrade for 600 money, with
    // 50 left.
    EXPECT_FALSE(Shown(Card(2).canLevelUp));
}

TEST_F(WeaponUpgrade, ThePanelShowsTheSpecialFigureWithItsCaption) {
    Save(5, {"PistolDefault"}, {"PistolDefault"}, 1);
    struct Case {
        const char* gun;
        int caption, icon;
        const char* figure;
    };
    // The grenade's icon is 4 here but 3 on its card, so the panel and the cards do not share one
    // icon index for it. The other guns listed use the same index in both places.
    const Case cases[] = {{"PistolDefault", 0, 0, "60"},          {"SMGDefault", 0, 0, "90"},
                          {"SniperRifleDefault", 1, 1, "1.0秒"}, {"HuntingRifleDefault", 2, 2, "5  颗/发"},
                          {"GrenadeDefault", 3, 4, "5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        WeaponLevelUp& p = OpenPanel(c.gun);
        // The gun type's number is also its index in the panel's name pictures and in gunImg, so
        // the order of the enum and of those lists must stay the same.
        const int v = static_cast<int>(*game::GunTypeFromName(c.gun));
        EXPECT_EQ(p.wName, c.gun);
        EXPECT_EQ(static_cast<int>(p.gunType), v);
        EXPECT_EQ(p.weaponName->sprite, p.WeaponName[static_cast<size_t>(v)]);
        EXPECT_EQ(p.gunIcon->sprite, ui().gunImg[static_cast<size_t>(v)]);
        EXPECT_EQ(p.gunSpecialName->sprite, p.SpecialNameImgs[static_cast<size_t>(c.caption)]);
        EXPECT_EQ(p.gunSpecialIcon->sprite, weapons().weaponSpecialProImgs[static_cast<size_t>(c.icon)]);
        EXPECT_EQ(TextOf(p.gunSpecialPro), c.figure);
        EXPECT_EQ(TextOf(p.gunBulletNum), std::to_string(game::GameManager::GetInstance().allGunData.at(c.gun).BulletNum));
    }
    // An unknown name (a damaged save) leaves the panel as it was.
    panel().Init("Bogus");
    // The grenade was the last gun opened in the loop, so its name must still be there.
    EXPECT_EQ(panel().wName, "GrenadeDefault");
}

TEST_F(WeaponUpgrade, ClosingThePanelOfTheGunInHandRefreshesTheSoldiersGun) {
    Save(1, {"PistolDefault", "AssaultRifleDefault"}, {"PistolDefault", "AssaultRifleDefault"}, 2);
    Data().SetMoney(1000);
    WeaponLevelUp& other = OpenPanel("AssaultRifleDefault");
    other.LvUp();
    // An odd count that no reload would give, so a refill by mistake would be noticed.
    Soldier().bulletNum = 3;
    other.Return();
    EXPECT_FALSE(Shown(weapons().GunLevelUp));
    EXPECT_EQ(Soldier().bulletNum, 3) << "another gun's panel leaves the soldier alone";
    WeaponLevelUp& inHand = OpenPanel("PistolDefault");
    inHand.LvUp();
    // The upgrade is saved already, but the soldier keeps the base attack until Return passes the
    // new one on.
    EXPECT_EQ(Soldier().gunAtk, Atk("PistolDefault")) << "not before closing";
    inHand.Return();
    // Return compares as one upgrade and no break-through on the base attack, matching the single
    // LvUp above.
    EXPECT_EQ(Soldier().gunAtk, Data().GunAttack(Atk("PistolDefault"), 1, 0));
    EXPECT_EQ(Soldier().bulletNum, 10) << "taken again with a full magazine";
}

}  // namespace
