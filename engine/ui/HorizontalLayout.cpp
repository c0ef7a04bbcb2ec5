/*
 * Walks the children once, carrying x rightwards past each active one with a RectTransform and
 * rewriting its anchors and position. Child sizes are only read, so repeating the pass gives the
 * same row. The final x is the row's whole width, which fitWidth writes to the object's own
 * RectTransform.
 */
#include "engine/ui/HorizontalLayout.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
const bool registered = RegisterComponent<HorizontalLayout>("HorizontalLayout")
                            .Field("spacing", &HorizontalLayout::spacing)
                            .Field("paddingLeft", &HorizontalLayout::paddingLeft)
                            .Field("paddingRight", &HorizontalLayout::paddingRight)
                            .Field("fitWidth", &HorizontalLayout::fitWidth)
                            .Method("Layout", &HorizontalLayout::Layout);
}  // namespace

void HorizontalLayout::Layout() {
    GameObject& self = gameObject();
    float x = paddingLeft;
    bool any = false;
    for (size_t i = 0; i < self.childCount(); ++i) {
        GameObject& child = *self.child(i);
        if (!child.activeSelf()) continue;
        RectTransform* rt = child.GetComponent<RectTransform>();
        if (!rt) continue;
        // Added before each placed child but the first, so skipped children leave no gap.
        if (any) x += spacing;
        any = true;
        // anchored at the left middle of the row, so the row's width does not move the cards
        const glm::vec2 size = rt->sizeDelta;
        rt->anchorMin = rt->anchorMax = glm::vec2(0.0f, 0.5f);
        // At scale 1, x 10, width 100 and pivot 0.5 give 60, so the left edge lands on 10.
        rt->anchoredPosition = {x + size.x * rt->pivot.x, size.y * (rt->pivot.y - 0.5f)};
        x += size.x * child.transform().localScale().x;
    }
    x += paddingRight;
    if (!fitWidth) return;
    if (RectTransform* own = self.GetComponent<RectTransform>()) {
        // only the size beyond the anchors' span is ours to set
        const float left = own->offsetMin().x;
        own->sizeDelta.x = x;
        // left was read before the width changed, so only the right edge moves.
        own->anchoredPosition.x = left + x * own->pivot.x;
        if (own->anchorMin.x != own->anchorMax.x) own->anchorMax.x = own->anchorMin.x;
    }
}

}  // namespace engine
