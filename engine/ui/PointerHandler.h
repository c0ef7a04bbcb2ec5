#pragma once
// What an interface element does with the pointer: the interface toolkit calls these on the
// components of the element that took a press (the release goes to the same element, wherever
// the pointer is then; "left" when the pointer leaves it).
#include <glm/glm.hpp>

namespace engine {

struct PointerEvent {
    glm::vec2 position{0};  // drawable pixels, origin bottom left, y up
    int pointer = 0;        // which pointer (Input::PointerPosition): 0 the mouse or first finger
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerLeft(const PointerEvent&) {}
    // The pointer moved while this element holds the press (wherever it is).
    virtual void OnPointerMove(const PointerEvent&) {}
    // A scroll view above this element took the press over (the finger dragged the list): no
    // release will come, and a button must not fire.
    virtual void OnPointerCancel(const PointerEvent&) {}
};

}  // namespace engine
