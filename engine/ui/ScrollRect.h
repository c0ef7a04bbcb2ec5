#pragma once
// A horizontal scroll view: dragging over it slides its `content` (a RectTransform child)
// sideways, kept so that the content covers the view when it is wider, and sits at the view's
// left edge when it is narrower. The view's rectangle is this object's.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public PointerHandler {
public:
    ComponentRef<RectTransform> content;

    // 0 shows the content's left end, 1 its right end.
    float normalizedPosition() const;
    void SetNormalizedPosition(float t);

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerMove(const PointerEvent& event) override;

private:
    // How far the content may move: its anchoredPosition.x range.
    bool Range(float& lowest, float& highest) const;

    float pressX_ = 0.0f;
    float startX_ = 0.0f;
};

}  // namespace engine
