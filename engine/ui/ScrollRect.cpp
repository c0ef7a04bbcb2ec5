/*
 * Scrolls sideways by writing only the content's anchoredPosition.x. Range works out the limits
 * afresh from the current layout, and both the drag and SetNormalizedPosition keep to them. A drag
 * needs OnPointerDown first, because moves are measured from the positions stored there.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
const bool registered = RegisterComponent<ScrollRect>("ScrollRect")
                            .Field("content", &ScrollRect::content)
                            .Method("SetNormalizedPosition", &ScrollRect::SetNormalizedPosition);
}  // namespace

bool ScrollRect::Range(float& lowest, float& highest) const {
    RectTransform* c = content.get();
    if (!c || !c->gameObject().parent()) return false;
    // in the content parent's space, where anchoredPosition lives
    const UiSpace parent = ResolveUiSpace(*c->gameObject().parent());
    const UiSpace view = ResolveUiSpace(gameObject());
    const float viewMin = (view.RectInCanvas().min.x - parent.origin.x) / parent.scale.x;
    const float viewMax = (view.RectInCanvas().max.x - parent.origin.x) / parent.scale.x;
    const UiRect now = c->LocalRect(parent.rect);
    const float width = now.size().x * c->transform().localScale().x;
    const float leftAtZero = now.min.x - c->anchoredPosition.x;  // its left edge at anchoredPosition.x 0
    highest = viewMin - leftAtZero;                            // left edges aligned
    // View 0 to 300, content 500 wide, leftAtZero 0: highest is 0 and lowest -200. Content 200
    // wide would give 100, which min pulls back to 0, so it cannot move.
    lowest = std::min(highest, viewMax - width - leftAtZero);  // right edges aligned
    return true;
}

float ScrollRect::normalizedPosition() const {
    float lo, hi;
    // Content that fits has no range, and returning here avoids dividing by zero.
    if (!Range(lo, hi) || hi - lo <= 0.0f) return 0.0f;
    // With limits -200 and 0, a position of -50 gives 0.25.
    return (hi - content->anchoredPosition.x) / (hi - lo);
}

void ScrollRect::SetNormalizedPosition(float t) {
    float lo, hi;
    if (!Range(lo, hi)) return;
    content->anchoredPosition.x = hi - std::clamp(t, 0.0f, 1.0f) * (hi - lo);
}

void ScrollRect::OnPointerDown(const PointerEvent& event) {
    pressX_ = event.position.x;
    startX_ = content ? content->anchoredPosition.x : 0.0f;
}

void ScrollRect::OnPointerMove(const PointerEvent& event) {
    float lo, hi;
    if (!Range(lo, hi)) return;
    const Canvas* canvas = FindCanvas(gameObject());
    const float pixelsPerUnit =
        (canvas ? canvas->scale() : 1.0f) * ResolveUiSpace(*content->gameObject().parent()).scale.x;
    // Measured from the press, not the last move, so clamped moves add no drift; 40 pixels at
    // scale 2 are 20 units.
    const float moved = (event.position.x - pressX_) / pixelsPerUnit;
    content->anchoredPosition.x = std::clamp(startX_ + moved, lo, hi);
}

}  // namespace engine
