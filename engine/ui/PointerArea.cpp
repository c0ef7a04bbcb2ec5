#include "engine/ui/PointerArea.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

namespace {
const bool registered = RegisterComponent<PointerArea>("PointerArea");

template <class Fn>
void EachHandler(GameObject& o, Fn&& fn) {
    for (size_t i = 0; i < o.componentCount(); ++i)
        if (auto* h = dynamic_cast<PointerHandler*>(o.component(i))) fn(*h);
}
}  // namespace

void PointerArea::OnFrame() {
    if (gameObject().GetComponentInParent<Canvas>()) return;  // the canvas routes this one
    const Input& input = world().input();
    if (input.pointerHeld == held_) return;
    held_ = input.pointerHeld;
    const PointerEvent event{input.pointerPosition};
    if (held_)
        EachHandler(gameObject(), [&](PointerHandler& h) { h.OnPointerDown(event); });
    else
        EachHandler(gameObject(), [&](PointerHandler& h) { h.OnPointerUp(event); });
}

// A press held while the area hides is forgotten, as a toolkit forgets an element it no longer shows.
void PointerArea::OnHide() { held_ = false; }

}  // namespace engine
