#pragma once
// The root of a screen's interface. Elements are laid out on a reference canvas of 1080 x 1920
// (portrait) that is scaled to fit the screen: scale = min(width / 1080, height / 1920), so the
// whole reference area is always visible; the other axis gets the extra room (the canvas is
// then wider or taller than the reference, in canvas units).
//
// A safe area (a notch, rounded corners, the system's bars) is kept out of the elements that
// opt in with RectTransform::fitSafeArea: their parent's rectangle is cut to the canvas's safe
// rectangle, so whatever they anchor at an edge stays inside it.
//
// Each frame, in the frame's input phase, the canvas routes the pointer to its elements (see
// PointerRouter).
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Insets from the canvas's edges, in canvas units.
struct SafeArea {
    float top = 0.0f, bottom = 0.0f, left = 0.0f, right = 0.0f;
    bool operator==(const SafeArea&) const = default;
};

class Canvas : public Component {
public:
    static constexpr glm::vec2 kReferenceSize{1080.0f, 1920.0f};

    // The drawable size in pixels; until the window exists, whoever owns the screen tells it.
    void SetScreenSize(float width, float height);
    glm::vec2 screenSize() const { return screenSize_; }
    float scale() const { return scale_; }
    // The canvas in canvas units: origin bottom left, at least the reference size.
    glm::vec2 size() const { return screenSize_ / scale_; }
    UiRect rect() const { return {glm::vec2(0.0f), size()}; }

    // The insets the platform (or --safe-area) gives; negative values count as none, and
    // insets that would leave less than a quarter of a side are cut back to that.
    void SetSafeArea(const SafeArea& area);
    const SafeArea& safeArea() const { return safeArea_; }
    // The canvas less the insets, in canvas units.
    UiRect safeRect() const;

    glm::vec2 ScreenToCanvas(glm::vec2 screen) const { return screen / scale_; }
    glm::vec2 CanvasToScreen(glm::vec2 canvas) const { return canvas * scale_; }

    // What the renderer draws, back to front: shown objects under this canvas that have an
    // Image, a Text or a ModelView, in hierarchy order (parents before children, earlier
    // siblings first).
    void CollectDrawOrder(std::vector<const GameObject*>& out) const;

    PointerRouter& router() { return router_; }

protected:
    void OnCreate() override;
    void OnInput() override;
    void OnHide() override;

private:
    glm::vec2 screenSize_ = kReferenceSize;
    float scale_ = 1.0f;
    SafeArea safeArea_;
    PointerRouter router_;
};

}  // namespace engine
