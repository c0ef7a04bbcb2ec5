#pragma once
// Sends the pointer to a canvas's elements. A press goes to the topmost shown element under
// the pointer that takes presses: later siblings and children lie on top of earlier ones. An
// element takes presses when it has a PointerHandler, a PointerArea, or an Image with
// raycastTarget (a panel that blocks what lies below); the press is handed to the nearest
// object with PointerHandlers from there up to the canvas, or swallowed when there is none.
// The moves and the release go to the element that took the press wherever the pointer is;
// "left" fires once when the pointer leaves its rectangle (again after it came back in).
// A press on an element inside a scroll view (a card of a list) that drags farther than
// kDragThreshold canvas units is handed to the scroll view: the element hears "cancel", the
// scroll view a press where the drag began.
// Each pointer (the mouse or first finger, and every further finger) is routed on its own: a
// second finger can press a button while the first holds the joystick, and each release goes
// to the element its own press went to.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Input.h"

#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class GameObject;
class Input;

class PointerRouter {
public:
    static constexpr float kDragThreshold = 10.0f;

    // Reads the pointers for this frame and calls the handlers under `canvasRoot`.
    void Update(GameObject& canvasRoot, const Input& input);
    // Forgets the presses in progress (the canvas was hidden), without calling anyone.
    void Reset();

    // The object that took pointer `pointer`'s press in progress (none between presses, or
    // when swallowed).
    GameObject* pressed(int pointer = 0) const { return presses_[size_t(pointer)].pressed.get(); }
    // The topmost element under `screen` that takes presses, or nullptr.
    static GameObject* HitTest(GameObject& canvasRoot, glm::vec2 screen);

private:
    struct Press {
        ObjectRef pressed;
        bool held = false;
        bool inside = false;
        glm::vec2 pressAt{0.0f};
        glm::vec2 last{0.0f};
    };
    void Route(GameObject& canvasRoot, Press& press, const PointerEvent& event, bool held);

    std::array<Press, Input::kPointers> presses_{};
};

// Calls `fn(PointerHandler&)` on each PointerHandler component of `object`.
template <class Fn>
void ForEachPointerHandler(GameObject& object, Fn&& fn);

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

template <class Fn>
void engine::ForEachPointerHandler(GameObject& object, Fn&& fn) {
    for (size_t i = 0; i < object.componentCount(); ++i) {
        Component* c = object.component(i);
        if (!c->enabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c)) fn(*h);
    }
}
