#pragma once
// Where an interface element sits inside its parent's rectangle: anchors (fractions of the
// parent's rectangle), a pivot (fraction of its own), the pivot's offset from the anchors and
// the size beyond the anchors' span. The object's Transform local scale (x, y) scales the
// element and its children about the pivot; rotation is not used by the interface.
//
// The parent's rectangle is the nearest ancestor's RectTransform; an ancestor with none fills
// its own parent, so a child of a plain object directly under the Canvas is relative to the
// canvas. An object with a Canvas component is the whole canvas whatever its values.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;

// How points of an element's own (unscaled) space map to canvas units.
struct UiSpace {
    UiRect rect;                 // the element's rectangle in its own space
    glm::vec2 origin{0.0f};      // canvas = origin + scale * own
    glm::vec2 scale{1.0f};
    glm::vec2 ToCanvas(glm::vec2 p) const { return origin + scale * p; }
    // min below max even under a mirroring (negative) scale
    UiRect RectInCanvas() const {
        const glm::vec2 a = ToCanvas(rect.min), b = ToCanvas(rect.max);
        return {glm::min(a, b), glm::max(a, b)};
    }
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    // The parent's rectangle is cut to the canvas's safe rectangle (Canvas::SetSafeArea): a
    // screen's root sets it so its edge-anchored buttons keep out of a notch.
    bool fitSafeArea = false;

    // Offsets of the lower-left and upper-right corners from their anchors; setting one keeps
    // the other corner where it is.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Anchors and offsets that make the element fill its parent exactly.
    void Stretch();

    // The rectangle inside a parent rectangle, before this element's own scale.
    UiRect LocalRect(const UiRect& parent) const;

    // The final rectangle, from the parent chain: in canvas units and in screen pixels.
    UiRect CanvasRect() const;
    UiRect ScreenRect() const;
};

// The space of any object under a canvas (with or without a RectTransform), and the canvas it
// belongs to (nullptr when none is above it: the reference size at scale 1 is used then).
UiSpace ResolveUiSpace(const GameObject& object);
Canvas* FindCanvas(const GameObject& object);
// The object's rectangle in screen pixels (its parent's for an object with no RectTransform).
UiRect ScreenRectOf(const GameObject& object);

}  // namespace engine
