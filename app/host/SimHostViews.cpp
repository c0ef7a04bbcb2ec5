/*
 * Builds the host's three overlays out of ordinary UI objects. Element makes a child with a placed
 * rectangle; the other helpers add a picture, a text or a press action to it, and the Make
 * functions assemble the results. Each Make function hides its root before filling it and returns
 * it, and the caller decides when it shows. Nothing is remembered here: the actions are moved into
 * the buttons, so whatever they capture must stay valid for as long as the buttons can be pressed.
 */
#include "app/host/SimHostViews.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

namespace {
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kYellow{1.0f, 0.784f, 0.239f, 1.0f};  // the player side's warm yellow

// Where the two anchors coincide, `size` is the element's own size; where they span the parent, it
// is added to that span, so 0 fills it. The banner uses both: width 0 across the canvas, height
// 160 at one edge.
engine::GameObject& Element(engine::GameObject& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    engine::GameObject& o = parent.world()->CreateObject(name, &parent);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

engine::GameObject& FullScreen(engine::GameObject& parent, const char* name) {
    return Element(parent, name, glm::vec2(0), glm::vec2(1), glm::vec2(0.5f), glm::vec2(0), glm::vec2(0));
}

// Backdrops and buttons take presses; the cards pass false, so a press on a card beside its
// buttons is left to the backdrop behind it.
engine::Image& Picture(engine::GameObject& o, const char* sprite, glm::vec4 color, bool takesPresses,
                       float sliceBorder = 0.0f) {
    auto& image = o.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = color;
    image.raycastTarget = takesPresses;
    image.sliceBorder = sliceBorder;
    return image;
}

// The label fills its parent, so text is positioned by giving it a parent of its own, as the
// countdown and the question do.
engine::Text& Label(engine::GameObject& parent, const char* name, const char* text, int fontSize, glm::vec4 color) {
    engine::GameObject& o = FullScreen(parent, name);
    auto& label = o.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.wrap = false;
    return label;
}

// One anchor serves as both minimum and maximum, so `position` is the offset of the button's
// centre from that point. The skip button at corner (1, 1) with offset (-140, -110) and size 200 x
// 100 lies 40 to 240 units from the right edge and 60 to 160 from the top.
engine::GameObject& ButtonAt(engine::GameObject& parent, const char* name, const char* sprite, const char* text,
                             glm::vec2 anchor, glm::vec2 position, glm::vec2 size, std::function<void()> action,
                             int fontSize = 52) {
    engine::GameObject& o = Element(parent, name, anchor, anchor, glm::vec2(0.5f), position, size);
    Picture(o, sprite, kWhite, true, 48.0f);
    o.AddComponent<engine::Button>().onClick = std::move(action);
    // An empty text makes no label object; the close button shows its sprite alone.
    if (*text) Label(o, "Text", text, fontSize, kWhite);
    return o;
}
}  // namespace

// SimHost looks up the countdown and both buttons by name among the panel's direct children, so
// they must not be moved into the card.
engine::GameObject& MakeAdPanel(engine::GameObject& canvas, std::function<void()> skip, std::function<void()> close) {
    engine::GameObject& panel = FullScreen(canvas, sim_host::kAdPanel);
    panel.SetActive(false);
    Picture(panel, "", glm::vec4(0.04f, 0.05f, 0.08f, 0.96f), true);  // covers the game and takes every press
    // Centred 80 units up, the card spans -350 to 510 around the middle, which leaves the space
    // around -520 free for the countdown and the close button.
    engine::GameObject& card = Element(panel, "Card", glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f),
                                       glm::vec2(0, 80), glm::vec2(860, 860));
    Picture(card, "UI/Panel", kWhite, false, 48.0f);
    Label(card, "Title", "广告", 150, kYellow);
    engine::GameObject& countdown = Element(panel, sim_host::kCountdown, glm::vec2(0.5f), glm::vec2(0.5f),
                                            glm::vec2(0.5f), glm::vec2(0, -520), glm::vec2(600, 120));
    // Starts empty; SimHost writes the seconds into the first Text it finds under the countdown
    // object.
    Label(countdown, "Text", "", 64, kWhite);
    ButtonAt(panel, sim_host::kSkipButton, "UI/ButtonBlue", "跳过", glm::vec2(1, 1), glm::vec2(-140, -110),
             glm::vec2(200, 100), std::move(skip), 40);
    // Shares its place with the countdown: SimHost shows one or the other, depending on whether
    // seconds remain.
    ButtonAt(panel, sim_host::kCloseButton, "UI/ButtonClose", "", glm::vec2(0.5f), glm::vec2(0, -520),
             glm::vec2(160, 160), std::move(close));
    return panel;
}

// Made for the bottom edge. SimHost moves it by setting the anchors' and the pivot's y together,
// so that the strip extends inward from either edge.
engine::GameObject& MakeBanner(engine::GameObject& canvas) {
    engine::GameObject& banner = Element(canvas, sim_host::kBanner, glm::vec2(0, 0), glm::vec2(1, 0),
                                         glm::vec2(0.5f, 0), glm::vec2(0), glm::vec2(0, sim_host::kBannerHeight));
    banner.SetActive(false);
    Picture(banner, "", glm::vec4(0.93f, 0.94f, 0.96f, 1.0f), true);
    Label(banner, "Text", "广告", 56, glm::vec4(0.35f, 0.38f, 0.45f, 1.0f));
    return banner;
}

engine::GameObject& MakeExitDialog(engine::GameObject& canvas, std::function<void()> yes, std::function<void()> no) {
    engine::GameObject& dialog = FullScreen(canvas, sim_host::kExitDialog);
    dialog.SetActive(false);
    Picture(dialog, "", glm::vec4(0, 0, 0, 0.6f), true);
    engine::GameObject& card = Element(dialog, "Card", glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f),
                                       glm::vec2(0), glm::vec2(800, 520));
    Picture(card, "UI/Panel", kWhite, false, 48.0f);
    engine::GameObject& question = Element(card, "Question", glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f),
                                           glm::vec2(0, 100), glm::vec2(700, 160));
    Label(question, "Text", "退出游戏？", 72, kWhite);
    // The two buttons mirror each other: 280 wide at -180 and 180, they span -320 to -40 and 40 to
    // 320, inside the card's half width of 400.
    ButtonAt(card, sim_host::kYesButton, "UI/ButtonGreen", "是", glm::vec2(0.5f), glm::vec2(-180, -110),
             glm::vec2(280, 140), std::move(yes));
    ButtonAt(card, sim_host::kNoButton, "UI/ButtonBlue", "否", glm::vec2(0.5f), glm::vec2(180, -110),
             glm::vec2(280, 140), std::move(no));
    return dialog;
}

}  // namespace app
