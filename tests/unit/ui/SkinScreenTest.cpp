// The skins screen: the order of the cards, what each card says by state and level count, the
// tabs, wearing a skin (the worn card, the preview, the character and its hit points) and
// winning one by a card's video; also the quiet layout at start-up and a damaged save.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "unit/ui/SkinFixture.h"

namespace {

using game::SkinItem;
using game::SkinUIManager;

// Lays out the skins screen from a save written by the test, then works its cards and tabs, by
// direct calls first and through the pointer at the end. The usual order is Save, Open, then Card
// by place, because the layout is made from the save and a place is not a skin index: owned skins
// move to the front. Wearing or winning a skin is followed through the worn card, the preview, the
// save, the soldier and the reports. Videos end when the test delivers their outcome to the
// scripted host.
class SkinScreen : public ui_test::SkinFixture {
protected:
    static std::string Sprite(const engine::ComponentRef<engine::Image>& image) { return image->sprite; }
    static glm::vec2 At(const engine::ComponentRef<engine::Image>& image) {
        return image->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition;
    }
    // These overloads would hide the fixture's Shown for whole screens, hence the using
    // declaration below. They read the element's own flag and not its parents', so a card on the
    // tab that is not open can still count as shown.
    static bool Shown(const engine::ComponentRef<engine::Image>& image) { return image->gameObject().activeSelf(); }
    static bool Shown(const engine::ComponentRef<engine::Text>& text) { return text->gameObject().activeSelf(); }
    using ScreenFixture::Shown;
    static std::string PerText(SkinItem& card) { return card.per->Find("PerText")->GetComponent<engine::Text>()->text; }
    // Refers to the live text of the tip panel, so a later tip changes what an earlier reference
    // reads.
    static const std::string& Tip() {
        return game::UIManager::instance->TipUI->Find("Tip/Text")->GetComponent<engine::Text>()->text;
    }
};

TEST_F(SkinScreen, OwnedSkinsComeFirstThenTheLockedOnesEachInIndexOrder) {
    Save({0, 3, 7}, {0, 5}, 3, 5, 4);
    Open();
    struct Case {
        bool head;
        std::vector<int> order;
        int owned;
    };
    const Case cases[] = {
        {false, {0, 3, 7, 1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 3},
        {true, {0, 5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head ? "heads" : "bodies");
        for (int place = 0; place < 20; ++place) {
            SkinItem& card = Card(c.head, place);
            EXPECT_EQ(card.mSkinIndex, c.order[place]) << "place " << place;
            EXPECT_EQ(card.mGroupIndex, place);
            // mLock is true on an owned card, despite its name: with three bodies owned, places 0
            // to 2 have it set and places 3 to 19 do not.
            EXPECT_EQ(card.mLock, place < c.owned);
            EXPECT_EQ(card.isHead, c.head);
        }
    }
    // Winning body 1 moves its card up among the owned ones.
    Data().SetUnlockBodyIndex(1, 1);
    // The save was changed behind the screen's back, so it is opened again to lay the cards out
    // from it.
    Open();
    EXPECT_EQ(Card(false, 1).mSkinIndex, 1);
    EXPECT_EQ(Card(false, 2).mSkinIndex, 3);
    // The owned bodies are now 0, 1, 3 and 7 at places 0 to 3, which leaves place 4 to the first
    // locked one, body 2.
    EXPECT_EQ(Card(false, 4).mSkinIndex, 2);
}

TEST_F(SkinScreen, ACardShowsItsPictureNameAndBonusOrItsConditionOrItsVideoButton) {
    // A skin that is not owned turns from Locked to Video once the count exceeds the level its
    // condition names. Body 2 names level 2, so count 2 is still Locked and count 3 is Video.
    enum class Face { Owned, Locked, Video };
    struct Case {
        bool head;
        int skin, levelNum;
        bool owned;
        Face face;
        // Video rows carry the condition too: the label is hidden by then, but its text is still
        // filled in and checked.
        const char* words;  // the name of an owned skin, the condition of a locked one
        // Null for a skin that is not owned, and so read in the Owned branch alone; comparing a
        // std::string with a null pointer is undefined.
        const char* bonus;
    };
    // The thresholds on both sides: body k after level 2k - 2, head k after 2k - 1.
    const Case cases[] = {
        {false, 0, 0, true, Face::Owned, "雷霆·身", "0"},
        {true, 0, 0, true, Face::Owned, "雷霆·头", "0"},
        {false, 8, 3, true, Face::Owned, "磐石·身", "140"},
        {false, 4, 3, true, Face::Owned, "雷霆·身", "60"},  // skins 4..7 repeat the first names
        {false, 1, 0, false, Face::Locked, "完成新手引导解锁", nullptr},
        {false, 1, 1, false, Face::Video, "完成新手引导解锁", nullptr},
        {false, 2, 2, false, Face::Locked, "通过第2关解锁", nullptr},
        {false, 2, 3, false, Face::Video, "通过第2关解锁", nullptr},
        {true, 1, 1, false, Face::Locked, "通过第1关解锁", nullptr},
        {true, 1, 2, false, Face::Video, "通过第1关解锁", nullptr},
        {true, 2, 3, false, Face::Locked, "通过第3关解锁", nullptr},
        {true, 2, 4, false, Face::Video, "通过第3关解锁", nullptr},
        {true, 19, 37, false, Face::Locked, "通过第37关解锁", nullptr},
        {true, 19, 38, false, Face::Video, "通过第37关解锁", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.head ? "head " : "body ") << c.skin << " at level " << c.levelNum);
        std::vector<int> owned = {0};
        if (c.owned && c.skin != 0) owned.push_back(c.skin);
        // The same list serves bodies and heads, so a row needs no separate save for its kind.
        // Skin 0 is worn in both, which keeps the card under test unworn unless it is skin 0
        // itself.
        Save(owned, owned, 0, 0, c.levelNum);
        SkinUIManager& screen = Open();
        // Card 0 is skin 0; an owned skin is next, a locked one at its own index.
        SkinItem& card = Card(c.head, c.owned ? (c.skin == 0 ? 0 : 1) : c.skin);
        // With skin 0 alone owned, locked skins 1 to 19 stand at places 1 to 19; owning body 8 as
        // well brings it to place 1. Fatal, because every check below would otherwise judge
        // another skin.
        ASSERT_EQ(card.mSkinIndex, c.skin);
        // The picture goes by ownership and not by face: a card that offers its video still has
        // the picture of a skin not owned.
        const auto& pictures = c.head ? (c.owned ? screen.headIcon : screen.headUnIcon)
                                      : (c.owned ? screen.bodyIcon : screen.bodyUnIcon);
        EXPECT_EQ(Sprite(card.skinImg), pictures[c.skin]);
        EXPECT_EQ(Shown(card.nameText), c.face == Face::Owned);
        EXPECT_EQ(card.per->activeSelf(), c.face == Face::Owned);
        EXPECT_EQ(Shown(card.luck), c.face == Face::Locked);
        EXPECT_EQ(Shown(card.luckText), c.face == Face::Locked);
        EXPECT_EQ(card.videoBtn->activeSelf(), c.face == Face::Video);
        if (c.face == Face::Owned) {
            EXPECT_EQ(card.nameText->text, c.words);
            EXPECT_EQ(PerText(card), c.bonus);
        } else {
            EXPECT_EQ(card.luckText->text, c.words);
            // Background 0 belongs to skins not owned; an owned card has 1, or 2 while it is worn.
            EXPECT_EQ(Sprite(card.skinBg), screen.skinBg[0]);
            EXPECT_EQ(At(card.skinBg), glm::vec2(0, -8));
        }
    }
}

TEST_F(SkinScreen, TappingALockedCardAsksForItsVideoOnlyOnceItsLevelHasPassed) {
    // With a video ready, the level count is the one thing that can hold body 2 back.
    host->videoReady = true;
    Save({0}, {0}, 0, 0, 2);  // body 2 needs a count of 3
    Open();
    Card(false, 2).SetUse();  // body 2: not yet
    EXPECT_EQ(Count("ShowVideo"), 0u);
    // A tap that comes too early is not reported as a click either.
    EXPECT_EQ(Report("skinui_getskin_video"), "");
    Card(false, 1).SetUse();  // body 1: after the guide level
    // The count covers both taps. No outcome is delivered, so nothing is won here.
    EXPECT_EQ(Count("ShowVideo"), 1u);
    EXPECT_EQ(Report("skinui_getskin_video"), R"({"eventName":"btnclick","data":{"skinui_getskin_video":1}})");
}

TEST_F(SkinScreen, TheTabsShowOneListTheirFacesAndTheWornSkinsName) {
    Save({0, 2}, {0, 3}, 2, 3, 8);
    SkinUIManager& screen = Open();
    const auto& names = ui().SkinName;
    struct Side {
        engine::GameObject* tab;
        engine::GameObject* list;
    };
    auto face = [](engine::GameObject* tab) { return tab->GetComponent<engine::Image>()->sprite; };
    auto icon = [](engine::GameObject* tab) { return tab->Find("Icon")->GetComponent<engine::Image>()->sprite; };
    auto iconAt = [](engine::GameObject* tab) {
        return tab->Find("Icon")->GetComponent<engine::RectTransform>()->anchoredPosition;
    };
    auto size = [](engine::GameObject* tab) { return tab->GetComponent<engine::RectTransform>()->sizeDelta; };
    engine::GameObject* head = screen.headBtn.get();
    engine::GameObject* body = screen.bodyBtn.get();
    // Every opening shows the head tab.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(screen.skinHeadScroll->activeSelf());
        EXPECT_FALSE(screen.skinBodyScroll->activeSelf());
        // The open tab has background 1 and is 104 high, the other has background 0 and is 118
        // high. Icons come in pairs, open then closed: 0 and 1 for heads, 2 and 3 for bodies.
        EXPECT_EQ(face(head), screen.skinBtnBg[1]);
        EXPECT_EQ(icon(head), screen.skinTypeIcon[0]);
        EXPECT_EQ(size(head), glm::vec2(300, 104));
        EXPECT_NEAR(iconAt(head).y, -3.3f, 1e-4f);
        EXPECT_EQ(face(body), screen.skinBtnBg[0]);
        EXPECT_EQ(icon(body), screen.skinTypeIcon[3]);
        EXPECT_EQ(size(body), glm::vec2(300, 118));
        EXPECT_EQ(iconAt(body), glm::vec2(0, 6));
        // Head 3 is worn, and head k's name is at 2k + 1, so 7.
        EXPECT_EQ(screen.skinName->sprite, names[2 * 3 + 1]);

        // Taken after the opening, which makes a click of its own for the head tab.
        const int clicks = Clicks();
        screen.OpenBodyGroup();
        EXPECT_EQ(Clicks(), clicks + 1);
        EXPECT_FALSE(screen.skinHeadScroll->activeSelf());
        EXPECT_TRUE(screen.skinBodyScroll->activeSelf());
        EXPECT_EQ(face(head), screen.skinBtnBg[0]);
        EXPECT_EQ(icon(head), screen.skinTypeIcon[1]);
        EXPECT_EQ(size(head), glm::vec2(300, 118));
        EXPECT_EQ(face(body), screen.skinBtnBg[1]);
        EXPECT_EQ(icon(body), screen.skinTypeIcon[2]);
        EXPECT_EQ(size(body), glm::vec2(300, 104));
        EXPECT_NEAR(iconAt(body).y, -3.3f, 1e-4f);
        // The name follows the tab: body 2 is worn, and body k's name is at 2k, so 4.
        EXPECT_EQ(screen.skinName->sprite, names[2 * 2]);
        // Reopens while the body tab is showing, so the second round proves that an opening goes
        // back to the heads instead of keeping the last tab.
        Open();
    }
}

TEST_F(SkinScreen, WearingAnOwnedSkinMovesTheWornCardThePreviewAndTheSoldier) {
    Save({0, 2, 5}, {0, 1}, 2, 0, 12);
    SkinUIManager& screen = Open();
    EXPECT_EQ(Preview(), (std::vector<int>{2, 20}));
    SkinItem& was = Card(false, 1);  // body 2, worn
    ASSERT_EQ(was.mSkinIndex, 2);
    EXPECT_TRUE(Shown(was.use));

    // Owned bodies 0, 2 and 5 fill places 0 to 2, so body 5 is the card at place 2.
    SkinItem& body5 = Card(false, 2);
    body5.SetUse();
    EXPECT_TRUE(Shown(body5.use));
    EXPECT_EQ(Sprite(body5.skinBg), screen.skinBg[2]);
    EXPECT_EQ(At(body5.skinBg), glm::vec2(0, 8));
    // Wearing an owned skin leaves the order of the cards alone, so the earlier reference still
    // stands for body 2, which has to give up its mark, background and raised position.
    EXPECT_FALSE(Shown(was.use));
    EXPECT_EQ(Sprite(was.skinBg), screen.skinBg[1]);
    EXPECT_EQ(At(was.skinBg), glm::vec2(0, -8));
    // The worn body is kept both as a skin index and as a place, which differ whenever a locked
    // skin with a lower index has been passed over: body 5 is at place 2.
    EXPECT_EQ(screen.beforeBodyIndex, 5);
    EXPECT_EQ(screen.beforeBodyGroupIndex, 2);
    EXPECT_EQ(Preview(), (std::vector<int>{5, 20}));
    EXPECT_EQ(Data().BodyIndex(), 5);
    EXPECT_EQ(WornBodyModel(), "Body06");
    EXPECT_EQ(Soldier().playerPro.MaxHp, 1000 + 80) << "body 5's bonus";
    // The head tab is still open, yet the name is that of the skin just put on: body 5 at 2 * 5,
    // and further down head 1 at 2 * 1 + 1.
    EXPECT_EQ(screen.skinName->sprite, ui().SkinName[10]);
    EXPECT_EQ(Report("skinbodyindex"), R"({"eventName":"btnclick","data":{"skinbodyindex":5}})");

    SkinItem& head1 = Card(true, 1);
    head1.SetUse();
    // Changing the head leaves the body as it was: child 5 stays and child 20 + 1 replaces child
    // 20.
    EXPECT_EQ(Preview(), (std::vector<int>{5, 21}));
    EXPECT_EQ(Data().HeadIndex(), 1);
    EXPECT_EQ(WornHeadModel(), "Head02");
    EXPECT_EQ(Soldier().headAtk, 2);
    EXPECT_EQ(screen.skinName->sprite, ui().SkinName[3]);
    EXPECT_EQ(Report("skinheadindex"), R"({"eventName":"btnclick","data":{"skinheadindex":1}})");
    EXPECT_FALSE(Shown(Card(true, 0).use));
}

TEST_F(SkinScreen, ACardsVideoWinsTheSkinOnlyWhenWatchedAndTheBonusCountsAtOnce) {
    enum class Video { None, Failed, Watched };
    for (Video video : {Video::None, Video::Failed, Video::Watched}) {
        SCOPED_TRACE(static_cast<int>(video));
        // Body 3 needs a count of 2 * 3 - 1 = 5, so this is the lowest one at which its video is
        // offered. Saving on every pass also locks it again.
        Save({0, 1}, {0}, 1, 0, 5);  // body 3 can be won (after level 4)
        host->videoReady = video != Video::None;
        SkinUIManager& screen = Open();
        host->reports.clear();  // the opening reports the worn cards
        // The play count runs on through the passes, so the check below compares it with its value
        // just before the tap.
        const int musicStarts = game::SoundManager::instance->audioSource->playCount();
        SkinItem& card = Card(false, 3);  // owned 0, 1; locked 2, 3, ...
        ASSERT_EQ(card.mSkinIndex, 3);
        ASSERT_TRUE(card.videoBtn->activeSelf());
        card.SetUse();
        // Checked before the outcome arrives: Report finds the last document containing the text,
        // and the completion report's field begins with the same words.
        EXPECT_EQ(Report("skinui_getskin_video"), R"({"eventName":"btnclick","data":{"skinui_getskin_video":3}})");
        if (video == Video::None) {
            EXPECT_TRUE(ui().TipUI->activeSelf());
            EXPECT_EQ(Tip(), "暂无广告！");
            EXPECT_EQ(Data().GetUnlockBodyIndex(3), 0);
            continue;
        }
        host->DeliverVideoOutcome(video == Video::Watched);
        // Holds for a failed video as well as a watched one, so the music is not lost when nothing
        // is won.
        EXPECT_EQ(game::SoundManager::instance->audioSource->playCount(), musicStarts + 1) << "the music again";
        if (video == Video::Failed) {
            EXPECT_EQ(Data().GetUnlockBodyIndex(3), 0);
            EXPECT_EQ(Data().BodyIndex(), 1);
            EXPECT_EQ(Report("skinui_getskin_video_complete"), "");
            continue;
        }
        EXPECT_EQ(Data().GetUnlockBodyIndex(3), 1);
        EXPECT_EQ(Data().BodyIndex(), 3);
        // Looked up afresh, since winning lays the list out again: bodies 0, 1 and 3 are now
        // owned, and body 3 has moved from place 3 to place 2.
        SkinItem& won = Card(false, 2);  // now the third owned card
        EXPECT_EQ(won.mSkinIndex, 3);
        EXPECT_TRUE(won.mLock);
        EXPECT_TRUE(Shown(won.use));
        EXPECT_EQ(Sprite(won.skinBg), screen.skinBg[2]);
        EXPECT_FALSE(Shown(Card(false, 1).use));
        EXPECT_EQ(Preview(), (std::vector<int>{3, 20}));
        EXPECT_EQ(WornBodyModel(), "Body04");
        EXPECT_EQ(screen.skinName->sprite, ui().SkinName[6]);
        EXPECT_EQ(Soldier().playerPro.MaxHp, 1000 + 45) << "the won body's bonus at once";
        EXPECT_EQ(Report("skinui_getskin_video_complete"),
                  R"({"eventName":"btnclick","data":{"skinui_getskin_video_complete":"Body3"}})");
        // Tapping an owned card does report it, so the winning path must put the skin on without
        // going through that report.
        EXPECT_EQ(Report("skinbodyindex"), "") << "the video path reports no wearing";
    }
}

TEST_F(SkinScreen, AWonHeadIsReportedWithItsKindAndCountsItsDamageBonusAtOnce) {
    // Head 1 needs a count of 2 * 1 = 2, so its card already offers the video.
    Save({0}, {0}, 0, 0, 2);
    host->videoReady = true;
    Open();
    Card(true, 1).SetUse();  // head 1, after level 1
    host->DeliverVideoOutcome(true);
    EXPECT_EQ(Data().HeadIndex(), 1);
    EXPECT_EQ(Preview(), (std::vector<int>{0, 21}));
    // The same value as when an owned head 1 is put on, here without another tap or a reopening.
    EXPECT_EQ(Soldier().headAtk, 2);
    EXPECT_EQ(Report("skinui_getskin_video_complete"),
              R"({"eventName":"btnclick","data":{"skinui_getskin_video_complete":"Head1"}})");
}

TEST_F(SkinScreen, ADamagedSavesWornIndexReadsAsSkinZero) {
    // Valid indices are 0 to 19. The value 20 is the first one past them; used as it stands, body
    // 20 would point at preview child 20, which is head 0.
    for (int bad : {20, -1, 1000}) {
        SCOPED_TRACE(bad);
        Save({0, 1}, {0, 1}, bad, bad, 4);
        SkinUIManager& screen = Open();
        // Skin 0 is owned and has the lowest index, so it is at place 0 in both lists.
        EXPECT_TRUE(Shown(Card(true, 0).use));
        EXPECT_TRUE(Shown(Card(false, 0).use));
        EXPECT_EQ(Preview(), (std::vector<int>{0, 20}));
        EXPECT_EQ(screen.skinName->sprite, ui().SkinName[1]);
        screen.OpenBodyGroup();
        EXPECT_EQ(screen.skinName->sprite, ui().SkinName[0]);
    }
}

TEST_F(SkinScreen, TheStartUpLayoutIsQuietAndAPlayersOpeningIsHeardAndReported) {
    // The start-up layout has dressed the soldier and the preview, and said nothing.
    EXPECT_EQ(Preview(), (std::vector<int>{0, 20}));
    // Nothing is cleared in this test: the host was in place before the first frame, so the counts
    // below take in the start-up too.
    EXPECT_EQ(WornBodyModel(), "Body01");
    EXPECT_EQ(Count("HideBanner"), 0u);
    EXPECT_EQ(Count("ShowBanner(0)"), 1u) << "the start screen's";
    EXPECT_EQ(Report("skinui"), "");
    EXPECT_EQ(Clicks(), 0);

    Open();
    EXPECT_EQ(Count("HideBanner"), 1u);
    // The quotes are part of the search, so fields that merely begin with skinui do not match.
    EXPECT_EQ(Report("\"skinui\""), R"({"eventName":"uishow","data":{"skinui":"1"}})");
    EXPECT_EQ(Clicks(), 1) << "the head tab's click";

    skins().ReturnBack();
    EXPECT_FALSE(ui().SkinUI->activeSelf());
    // One banner from the start-up and one from going back to the start screen.
    EXPECT_EQ(Count("ShowBanner(0)"), 2u);
    EXPECT_EQ(Clicks(), 2);
}

// Through the pointer, as a player: the start screen's 皮肤 button, the body tab, a card, a
// drag along the list, and the return button.
class SkinScreenByHand : public SkinScreen {
protected:
    // A missing button ends this helper alone, because a fatal assertion returns from the function
    // it is in; the calling test goes on and its own checks have to fail.
    void Tap(const std::string& path) {
        engine::GameObject* button = world->Find("Canvas")->Find(path);
        ASSERT_NE(button, nullptr) << path;
        // Read at the moment of the tap, so the press lands where the element is now, even if a
        // list has slid or the screen has changed.
        const engine::UiRect r = engine::ScreenRectOf(*button);
        Press((r.min + r.max) * 0.5f);
        Release();
    }
    void Press(glm::vec2 at) {
        // Setting the input does nothing by itself; the frame run at the end lets the interface
        // see the pointer down before it moves or lifts.
        world->input().pointerPosition = at;
        world->input().pointerHeld = true;
        Frames(1);
    }
    void Release() {
        // The position stays where the last press or move left it, so the pointer lifts there.
        world->input().pointerHeld = false;
        Frames(1);
    }
};

TEST_F(SkinScreenByHand, TheButtonsOfTheScreenReachTheirOperations) {
    Save({0, 4}, {0}, 0, 0, 9);
    Frames(30);  // the start screen has settled
    Tap("StartUI/SkinBtn");
    ASSERT_TRUE(Shown(ui().SkinUI));
    Tap("SkinUI/BodyBtn");
    EXPECT_TRUE(skins().skinBodyScroll->activeSelf());
    // At once after the tab: the row is where it is drawn from the first frame it shows.
    Tap("SkinUI/BodyScroll/Content/Card1");  // body 4
    EXPECT_EQ(Data().BodyIndex(), 4);
    EXPECT_EQ(Preview(), (std::vector<int>{4, 20}));

    // A drag that starts on a card slides the list and wears nothing.
    engine::GameObject* content = world->Find("Canvas")->Find("SkinUI/BodyScroll/Content");
    const float before = content->GetComponent<engine::RectTransform>()->anchoredPosition.x;
    const engine::UiRect card = engine::ScreenRectOf(*content->child(2));
    // Fixed before the press, so the steps are measured from one point while the card itself
    // slides away.
    const glm::vec2 from = (card.min + card.max) * 0.5f;
    Press(from);
    // Ten steps of 30 pixels, a frame after each, so the list sees a drag of 300 pixels to the
    // left and not one jump.
    for (int step = 1; step <= 10; ++step) {
        world->input().pointerPosition = from - glm::vec2(30.0f * step, 0);
        Frames(1);
    }
    Release();
    // The pointer moves in screen pixels and the list in its own units, so the check asks for a
    // clear slide of more than 100 rather than for exactly 300.
    EXPECT_LT(content->GetComponent<engine::RectTransform>()->anchoredPosition.x, before - 100.0f);
    // Body 4 is still worn, so the release at the end of the drag did not count as a tap on a
    // card.
    EXPECT_EQ(Data().BodyIndex(), 4);

    Tap("SkinUI/ReturnBtn");
    EXPECT_FALSE(Shown(ui().SkinUI));
    EXPECT_TRUE(Shown(ui().StartUI));
}

}  // namespace
