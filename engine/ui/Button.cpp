/*
 * Turns a completed press into calls: OnPointerUp checks the press flag and the release position,
 * then Click runs the callback first and the named method second.
 */
#include "engine/ui/Button.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
const bool registered = RegisterComponent<Button>("Button")
                            .Field("target", &Button::target)
                            .Field("method", &Button::method)
                            .Field("interactable", &Button::interactable);
}  // namespace

void Button::OnPointerUp(const PointerEvent& event) {
    const bool wasPressed = pressed_;
    // Cleared before Click, so a handler that asks pressed() already gets false.
    pressed_ = false;
    if (wasPressed && ScreenRectOf(gameObject()).Contains(event.position)) Click();
}

void Button::Click() {
    // Checked here rather than on release, so direct calls are refused too.
    if (!interactable) return;
    if (onClick) onClick();
    // A button with only onClick ends here, without the warning below.
    if (method.empty()) return;
    GameObject* receiver = target ? target.get() : &gameObject();
    // a binding that reaches nobody is a content fault: say which button and which method
    if (receiver->SendMessage(method) == 0)
        std::fprintf(stderr, "Button '%s': no component of '%s' has a method '%s'\n", gameObject().name().c_str(),
                     receiver->name().c_str(), method.c_str());
}

}  // namespace engine
