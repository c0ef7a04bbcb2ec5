// Buttons, fills, native size, the horizontal scroll view, the card row, and what the
// renderer reads: elements loaded from a template and the draw order.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "unit/ui/UiFixture.h"

using engine::RectTransform;

namespace {

// Counts calls that reach it by name through the component registry, so a test can check a
// button's target and method as well as its plain callback.
class ClickCounter : public engine::Component {
public:
    int clicks = 0;
    void Fire() { ++clicks; }
};
// The initialiser runs before the tests do, so a template can already name "UiTestClickCounter"
// and a button can look up "Fire" by its string.
const bool registered = engine::RegisterComponent<ClickCounter>("UiTestClickCounter").Method("Fire", &ClickCounter::Fire);

class Widgets : public ui_test::UiFixture {};

TEST_F(Widgets, AButtonFiresOnAReleaseOverItselfOnly) {
    auto& counterObject = world.CreateObject("Screen", &canvasObject);
    auto& counter = counterObject.AddComponent<ClickCounter>();
    auto& button = Element("Buy", {100, 100}, {300, 200}).AddComponent<engine::Button>();
    button.target = counterObject;
    button.method = "Fire";
    int calls = 0;
    button.onClick = [&] { ++calls; };

    Tap({150, 150});
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(calls, 1);

    Pointer({150, 150}, true);  // pressed, dragged off and released elsewhere
    Pointer({600, 150}, true);
    Pointer({600, 150}, false);
    Pointer({600, 150}, true);  // pressed elsewhere and released over the button
    Pointer({150, 150}, true);
    Pointer({150, 150}, false);
    // Still 1 from the first tap: neither a press without its release on the button nor a release
    // without its press there may count.
    EXPECT_EQ(counter.clicks, 1);

    button.interactable = false;
    Tap({150, 150});
    EXPECT_EQ(calls, 1);
}

TEST_F(Widgets, ImageFillAndNativeSize) {
    // The two pairs are opposite corners, so the bar spans x 100 to 300 and a quarter fill is 50
    // wide: it ends at 150 when filled from the left and starts at 250 when filled from the right.
    auto& o = Element("Bar", {100, 100}, {300, 120});
    auto& bar = o.AddComponent<engine::Image>();
    bar.filled = true;
    bar.SetFillAmount(0.25f);
    EXPECT_FLOAT_EQ(bar.FilledScreenRect().max.x, 150.0f);
    bar.fillOrigin = 1;  // from the right
    EXPECT_FLOAT_EQ(bar.FilledScreenRect().min.x, 250.0f);
    bar.SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(bar.fillAmount, 1.0f);
    bar.SetFillAmount(-1.0f);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.0f);

    auto* rt = o.GetComponent<RectTransform>();
    rt->anchorMax = {1, 0};  // stretched sideways: native size must collapse the span
    bar.SetNativeSize({64, 32});
    EXPECT_FLOAT_EQ(rt->CanvasRect().size().x, 64.0f);
    EXPECT_FLOAT_EQ(rt->CanvasRect().size().y, 32.0f);
}

TEST_F(Widgets, ACardRowInAHorizontalScrollViewSlidesWithinItsEnds) {
    auto& viewObject = Element("View", {0, 0}, {500, 300});
    viewObject.AddComponent<engine::Image>();
    auto& scroll = viewObject.AddComponent<engine::ScrollRect>();
    auto& row = Element("Content", {0, 0}, {0, 300}, &viewObject);
    auto& layout = row.AddComponent<engine::HorizontalLayout>();
    layout.spacing = 20;
    layout.paddingLeft = 10;
    layout.paddingRight = 10;
    layout.fitWidth = true;
    for (int i = 0; i < 5; ++i) Element("Card", {0, 0}, {180, 250}, &row);
    // If the hidden card were counted, the row would be 10 + 5 x 180 + 4 x 20 + 10 = 1000 wide
    // instead of 800.
    row.child(2)->SetActive(false);  // a hidden card takes no room
    layout.Layout();
    scroll.content = row.GetComponent<RectTransform>();

    // 10 + 4 x 180 + 3 x 20 + 10 = 800 wide; cards at 10, 210, 410, 610, centred vertically
    EXPECT_FLOAT_EQ(row.GetComponent<RectTransform>()->CanvasRect().size().x, 800.0f);
    // Child indexes still count the hidden card, so child(4) is the fourth visible one: 10 + 3 x
    // (180 + 20) = 610, and (300 - 250) / 2 = 25 centres it.
    const engine::UiRect last = row.child(4)->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_FLOAT_EQ(last.min.x, 610.0f);
    EXPECT_FLOAT_EQ(last.min.y, 25.0f);

    // This press lands in the gap between the cards at 210..390 and 410..590, and it lasts until
    // the release at x 2000, so the moves in between belong to one drag.
    Pointer({400, 100}, true);
    Pointer({300, 100}, true);  // dragged 100 to the left
    EXPECT_FLOAT_EQ(row.GetComponent<RectTransform>()->CanvasRect().min.x, -100.0f);
    // The content can travel 800 - 500 = 300 at most, so it stops at -300, which is position 1;
    // position 0.5 further down is therefore -150.
    Pointer({-600, 100}, true);  // far past the right end
    EXPECT_FLOAT_EQ(row.GetComponent<RectTransform>()->CanvasRect().max.x, 500.0f);
    EXPECT_FLOAT_EQ(scroll.normalizedPosition(), 1.0f);
    Pointer({2000, 100}, true);  // far past the left end
    Pointer({2000, 100}, false);
    EXPECT_FLOAT_EQ(row.GetComponent<RectTransform>()->CanvasRect().min.x, 0.0f);
    scroll.SetNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(row.GetComponent<RectTransform>()->CanvasRect().min.x, -150.0f);

    // a row narrower than the view stays at its left edge
    for (int i = 0; i < 5; ++i) row.child(i)->SetActive(i == 0);
    // One card leaves a row 10 + 180 + 10 = 200 wide in a view of 500, so there is no travel: the
    // earlier -150 must be gone and a drag of 300 must change nothing.
    layout.Layout();
    Pointer({400, 100}, true);
    Pointer({100, 100}, true);
    EXPECT_FLOAT_EQ(row.GetComponent<RectTransform>()->CanvasRect().min.x, 0.0f);
}

// The card has the button and the view has the scrolling, so one press has two possible takers;
// the distance moved decides between them, and both outcomes are checked.
TEST_F(Widgets, ADragThatStartsOnACardScrollsTheListAndClicksNothing) {
    auto& viewObject = Element("View", {0, 0}, {500, 300});
    auto& scroll = viewObject.AddComponent<engine::ScrollRect>();
    auto& row = Element("Content", {0, 0}, {1000, 300}, &viewObject);
    scroll.content = row.GetComponent<RectTransform>();
    auto& card = Element("Card", {0, 0}, {200, 300}, &row);
    int clicks = 0;
    card.AddComponent<engine::Button>().onClick = [&] { ++clicks; };
    Logged(card);

    Pointer({100, 100}, true);
    Pointer({95, 100}, true);  // a finger's wobble is still a tap
    Pointer({95, 100}, false);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(row.GetComponent<RectTransform>()->CanvasRect().min.x, 0.0f);

    log.clear();
    Pointer({100, 100}, true);
    Pointer({95, 100}, true);
    Pointer({40, 100}, true);  // 60 to the left: a drag of the list
    Pointer({40, 100}, false);
    EXPECT_EQ(clicks, 1);
    // The wobble of 5 still reaches the card as a move; once the list takes the drag, the card
    // gets a cancel in place of an up.
    EXPECT_EQ(log, (ui_test::Log{"Card:down", "Card:move", "Card:cancel"}));
    EXPECT_FLOAT_EQ(row.GetComponent<RectTransform>()->CanvasRect().min.x, -60.0f)
        << "the list moves by the whole drag, from where the press began";
}

TEST_F(Widgets, ElementsLoadFromATemplateAndDrawInHierarchyOrder) {
    auto t = engine::TemplateLoader::FromText(R"({"name":"Shop","components":[{"type":"UiTestClickCounter"}],
        "children":[
          {"name":"Back","components":[
             {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
             {"type":"Image","sprite":"UI/back","color":[0,0,0,0.5]}]},
          {"name":"Buy","components":[
             {"type":"RectTransform","anchoredPosition":[0,-200],"sizeDelta":[300,120]},
             {"type":"Image","sprite":"UI/button","filled":true,"fillMethod":1,"fillAmount":0.5},
             {"type":"Button","target":{"ref":"."},"method":"Fire"}],
           "children":[{"name":"Label","components":[
             {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
             {"type":"Text","text":"BUY","fontSize":48,"alignment":4}]}]}]})",
                                              "prefabs/Shop.json", world.resources());
    // The template is dereferenced below, so a failed load has to end the test here.
    ASSERT_TRUE(t.ok()) << t.error();
    canvas.SetScreenSize(540, 960);
    engine::GameObject* shop = world.Instantiate(**t, &canvasObject);

    std::vector<const engine::GameObject*> order;
    canvas.CollectDrawOrder(order);
    // Shop itself carries no graphic, so only its three descendants are listed, parents before
    // children and siblings in template order.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0]->name(), "Back");
    EXPECT_EQ(order[1]->name(), "Buy");
    EXPECT_EQ(order[2]->name(), "Label");
    const auto* label = order[2]->GetComponent<engine::Text>();
    EXPECT_EQ(label->text, "BUY");
    // On this 540 x 960 screen a canvas unit is half a pixel, so size 48 becomes 24.
    EXPECT_FLOAT_EQ(label->ScreenFontSize(), 24.0f);
    EXPECT_EQ(label->alignment, engine::TextAlignment::MiddleCenter);
    EXPECT_EQ(order[1]->GetComponent<engine::Image>()->fillMethod, engine::FillMethod::Radial360);

    // the half-transparent back panel blocks, but the button lies on top of it
    Tap({270, 380});
    // The tap before this one hit the button's centre, 540 / 2 = 270 and 960 / 2 - 200 / 2 = 380.
    // This one meets only the back panel, so the total stays at one click.
    Tap({10, 10});
    EXPECT_EQ(shop->GetComponent<ClickCounter>()->clicks, 1);
}

// Needs only a world's resources, so it does without the fixture and its canvas. The sizeDelta
// here has one number where the template above gives two, and the error must let an author find
// both the file and the member.
TEST(UiTemplate, ABadFieldNamesTheFileAndTheMember) {
    engine::World world{engine::WorldSettings{}};
    auto t = engine::TemplateLoader::FromText(
        R"({"name":"E","components":[{"type":"RectTransform","sizeDelta":[1]}]})", "prefabs/Bad.json", world.resources());
    ASSERT_FALSE(t.ok());
    EXPECT_NE(t.error().find("prefabs/Bad.json"), std::string::npos) << t.error();
    EXPECT_NE(t.error().find("sizeDelta"), std::string::npos) << t.error();
}

}  // namespace
