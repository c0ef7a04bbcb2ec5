// Where elements end up: anchors, pivot, offsets, scale down the parent chain, and the canvas
// scaled to screens of other shapes.
#include <gtest/gtest.h>

#include "unit/ui/UiFixture.h"

using engine::RectTransform;
using engine::UiRect;

namespace {

class RectLayout : public ui_test::UiFixture {};

void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

TEST_F(RectLayout, AnchorsPivotAndSizeFollowTheParentRectangle) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, pos, size;
        glm::vec2 min, max;
    } cases[] = {
        {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
        {"top right corner, pivot top right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850}, {1070, 1900}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20}, {1060, 1900}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 200}, {0, 30}, {1080, 230}},
    };
    auto& o = world.CreateObject("E", &canvasObject);
    auto& rt = o.AddComponent<RectTransform>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.pos;
        rt.sizeDelta = c.size;
        ExpectRect(rt.CanvasRect(), c.min, c.max);
    }
}

TEST_F(RectLayout, OffsetsMoveOneCornerAndKeepTheOther) {
    auto& o = world.CreateObject("E", &canvasObject);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.25f, 0.75f};
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    ExpectRect(rt.CanvasRect(), {10, 20}, {1050, 1880});
    EXPECT_NEAR(rt.offsetMin().x, 10, 1e-3f);
    EXPECT_NEAR(rt.offsetMax().y, -40, 1e-3f);
    rt.SetOffsetMin({0, 0});
    ExpectRect(rt.CanvasRect(), {0, 0}, {1050, 1880});
    rt.Stretch();
    ExpectRect(rt.CanvasRect(), {0, 0}, {1080, 1920});
}

TEST_F(RectLayout, ChildrenFollowTheirParentsRectangleAndScale) {
    auto& panel = Element("Panel", {100, 100}, {500, 300});
    panel.transform().SetLocalScale({2, 2, 1});  // about its pivot, the lower left corner
    auto& plain = world.CreateObject("Group", &panel);  // no rectangle of its own: fills the panel
    auto& child = Element("Child", {10, 20}, {110, 70}, &plain);
    child.GetComponent<RectTransform>()->anchorMin = child.GetComponent<RectTransform>()->anchorMax = {1, 1};
    child.GetComponent<RectTransform>()->anchoredPosition = {-100, -50};
    // panel spans 400 x 200 from (100,100), doubled: (100,100)-(900,500); the child sits at its
    // top right corner less (100, 50) local units, 100 x 50 in size, doubled as well
    ExpectRect(panel.GetComponent<RectTransform>()->CanvasRect(), {100, 100}, {900, 500});
    ExpectRect(child.GetComponent<RectTransform>()->CanvasRect(), {700, 400}, {900, 500});

    panel.transform().SetLocalScale({-1, 1, 1});  // mirrored about its left edge
    ExpectRect(panel.GetComponent<RectTransform>()->ScreenRect(), {-300, 100}, {100, 300});
}

TEST_F(RectLayout, TheCanvasFitsTheReferenceIntoAnyScreen) {
    auto& corner = Element("Corner", {0, 1820}, {100, 1920});
    struct Case {
        float w, h, scale;
        glm::vec2 size;
    } cases[] = {
        {1080, 1920, 1.0f, {1080, 1920}},
        {540, 960, 0.5f, {1080, 1920}},
        {1080, 2400, 1.0f, {1080, 2400}},  // a taller phone: more room at the top
        {1920, 1080, 0.5625f, {3413.333f, 1920}},  // a landscape desktop window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        canvas.SetScreenSize(c.w, c.h);
        EXPECT_NEAR(canvas.scale(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas.size().x, c.size.x, 1e-2f);
        EXPECT_NEAR(canvas.size().y, c.size.y, 1e-2f);
        const glm::vec2 p = canvas.ScreenToCanvas({c.w, c.h});
        EXPECT_NEAR(p.x, c.size.x, 1e-2f);
        const UiRect screen = corner.GetComponent<RectTransform>()->ScreenRect();
        ExpectRect(screen, glm::vec2(0, 1820) * c.scale, glm::vec2(100, 1920) * c.scale);
    }
    canvas.SetScreenSize(0, 0);  // a minimised window keeps the last size
    EXPECT_NEAR(canvas.scale(), 0.5625f, 1e-4f);
}

}  // namespace
