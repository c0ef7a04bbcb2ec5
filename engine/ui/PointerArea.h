#pragma once
// An area of the screen that takes the pointer and hands its press and release to the
// PointerHandler components of its object.
// PENDING: the interface toolkit hit-tests rectangles and sends a press to the topmost element
// under the pointer (and "left" when the pointer leaves it); until it exists a PointerArea
// takes every press on the screen while it is shown.
#include "engine/core/Component.h"

namespace engine {

class PointerArea : public Component {
protected:
    void OnFrame() override;
    void OnHide() override;

private:
    bool held_ = false;
};

}  // namespace engine
