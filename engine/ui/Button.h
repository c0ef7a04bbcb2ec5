#pragma once
// A button fires when a press that started on it is released over it (a drag that ends
// elsewhere fires nothing). It calls `onClick` if set, and the bound method `method` (by name,
// through the component registry) on the components of `target` (its own object when unset).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Button : public Component, public PointerHandler {
public:
    ObjectRef target;
    std::string method;
    bool interactable = true;
    std::function<void()> onClick;

    // What a release over the button does; also for code that presses it directly.
    void Click();
    bool pressed() const { return pressed_; }

    void OnPointerDown(const PointerEvent&) override { pressed_ = true; }
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerCancel(const PointerEvent&) override { pressed_ = false; }

protected:
    void OnHide() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine
