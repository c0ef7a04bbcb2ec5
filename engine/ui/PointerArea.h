#pragma once
// An area of the screen that takes the pointer and hands its press and release to the
// PointerHandler components of its object.
// Under a Canvas the canvas's PointerRouter does the work: the area takes the presses over its
// rectangle (its parent's when it has no RectTransform) when it is the topmost element there.
// With no Canvas above it (a screen not yet given one) it takes every press on the screen
// while it is shown.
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
