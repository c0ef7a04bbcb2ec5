/*
 * Turns each pointer's position and held state into handler calls by comparing them with what its
 * Press slot remembers. A new press runs the hit test and picks a target, later frames send moves
 * to that target, and the release ends it. Handlers may hide objects while being called, so the
 * target is stored before the press call and checked again after the moves.
 */
#include "engine/ui/PointerRouter.h"

#include "engine/core/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

bool TakesPresses(const GameObject& o) {
    for (size_t i = 0; i < o.componentCount(); ++i) {
        const Component* c = o.component(i);
        // A disabled component does not count, so an object with no other taker lets the press
        // through.
        if (!c->enabled()) continue;
        if (dynamic_cast<const PointerHandler*>(c) || dynamic_cast<const PointerArea*>(c)) return true;
        if (auto* image = dynamic_cast<const Image*>(c); image && image->raycastTarget) return true;
    }
    return false;
}

bool HasHandler(GameObject& o) {
    bool any = false;
    ForEachPointerHandler(o, [&](PointerHandler&) { any = true; });
    return any;
}

// The scroll view a drag on `o` should move: the nearest one above it, when `o` is not one.
GameObject* ScrollViewAbove(GameObject& o) {
    // Stops a second hand-over once the scroll view itself holds the press.
    if (o.GetComponent<ScrollRect>()) return nullptr;
    for (GameObject* p = o.parent(); p; p = p->parent())
        if (auto* scroll = p->GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled()) return p;
    return nullptr;
}

// Children before their parent, later siblings first: the reverse of the draw order.
GameObject* TopmostUnder(GameObject& o, glm::vec2 screen) {
    if (!o.activeInHierarchy()) return nullptr;
    // The children are tried without checking this object's rectangle, so one that reaches outside
    // it can still be hit.
    for (size_t i = o.childCount(); i-- > 0;)
        if (GameObject* hit = TopmostUnder(*o.child(i), screen)) return hit;
    if (TakesPresses(o) && ScreenRectOf(o).Contains(screen)) return &o;
    return nullptr;
}

}  // namespace

GameObject* PointerRouter::HitTest(GameObject& canvasRoot, glm::vec2 screen) {
    return TopmostUnder(canvasRoot, screen);
}

// Clears held too, so a pointer still down at the next Update counts as a new press.
void PointerRouter::Reset() { presses_.fill(Press{}); }

void PointerRouter::Update(GameObject& canvasRoot, const Input& input) {
    for (int p = 0; p < Input::kPointers; ++p) {
        // a handler may hide the canvas itself: the presses are forgotten then
        if (!canvasRoot.activeInHierarchy()) return;
        Route(canvasRoot, presses_[size_t(p)], PointerEvent{input.PointerPosition(p), p}, input.PointerHeld(p));
    }
}

void PointerRouter::Route(GameObject& canvasRoot, Press& press, const PointerEvent& event, bool held) {
    GameObject* pressed = press.pressed.get();
    // held stays set, so nothing else is pressed until this pointer is released.
    if (pressed && !pressed->activeInHierarchy()) press.pressed = pressed = nullptr;  // hidden mid-press: forgotten

    if (held && !press.held) {
        // Set before a target is sought, so a swallowed press is not tried again while the pointer
        // stays down.
        press.held = true;
        press.last = press.pressAt = event.position;
        press.pressed = nullptr;
        GameObject* target = HitTest(canvasRoot, event.position);
        while (target && !HasHandler(*target) && target != &canvasRoot) target = target->parent();
        if (!target || !HasHandler(*target)) return;  // a blocking panel with nobody to tell
        press.pressed = target;
        press.inside = true;
        ForEachPointerHandler(*target, [&](PointerHandler& h) { h.OnPointerDown(event); });
        return;
    }
    if (!held && press.held) {
        press.held = false;
        press.pressed = nullptr;
        if (pressed) ForEachPointerHandler(*pressed, [&](PointerHandler& h) { h.OnPointerUp(event); });
        return;
    }
    if (!press.held || !pressed || event.position == press.last) return;
    press.last = event.position;
    const Canvas* canvas = canvasRoot.GetComponent<Canvas>();
    // Canvas units to pixels: at canvas scale 2 the drag must exceed 20 pixels.
    const float threshold = kDragThreshold * (canvas ? canvas->scale() : 1.0f);
    if (glm::length(event.position - press.pressAt) > threshold) {
        if (GameObject* scroll = ScrollViewAbove(*pressed)) {
            ForEachPointerHandler(*pressed, [&](PointerHandler& h) { h.OnPointerCancel(event); });
            press.pressed = pressed = scroll;
            press.inside = ScreenRectOf(*scroll).Contains(press.pressAt);
            // The scroll view hears a press at the old point and then the current move, so a drag
            // from 100 to 125 gives it the whole 25 pixels, not just what follows the threshold.
            const PointerEvent began{press.pressAt, event.pointer};
            ForEachPointerHandler(*scroll, [&](PointerHandler& h) { h.OnPointerDown(began); });
            if (!scroll->activeInHierarchy()) return;
        }
    }
    ForEachPointerHandler(*pressed, [&](PointerHandler& h) { h.OnPointerMove(event); });
    // A Reset during the calls empties press.pressed, though the local pointer is still set.
    if (!press.pressed || !pressed->activeInHierarchy()) return;  // a handler hid it
    const bool inside = ScreenRectOf(*pressed).Contains(event.position);
    if (press.inside && !inside) ForEachPointerHandler(*pressed, [&](PointerHandler& h) { h.OnPointerLeft(event); });
    press.inside = inside;
}

}  // namespace engine
