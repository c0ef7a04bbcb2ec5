/*
 * Keeps the scale between pixels and canvas units, derives the safe rectangle and gathers the
 * objects to draw. safeRect is worked out from the current size on each call, so screen size and
 * insets can be set in either order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
const bool registered = RegisterComponent<Canvas>("Canvas");

void CollectShown(const GameObject& o, std::vector<const GameObject*>& out) {
    // An inactive object cuts off its whole subtree, whereas a disabled component only leaves out
    // its own object and the children are still visited.
    if (!o.activeInHierarchy()) return;
    const Image* image = o.GetComponent<Image>();
    const Text* text = o.GetComponent<Text>();
    const ModelView* view = o.GetComponent<ModelView>();
    if ((image && image->enabled()) || (text && text->enabled()) || (view && view->enabled())) out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) CollectShown(*o.child(i), out);
}
}  // namespace

void Canvas::SetScreenSize(float width, float height) {
    // a minimised window reports 0: keep the last usable size rather than divide by zero
    if (width <= 0.0f || height <= 0.0f) return;
    screenSize_ = {width, height};
    // The smaller ratio wins: 540 x 1200 gives min(0.5, 0.625) = 0.5, hence a canvas of 1080 x
    // 2400.
    scale_ = std::min(width / kReferenceSize.x, height / kReferenceSize.y);
}

void Canvas::SetSafeArea(const SafeArea& area) {
    safeArea_ = {std::max(area.top, 0.0f), std::max(area.bottom, 0.0f), std::max(area.left, 0.0f),
                 std::max(area.right, 0.0f)};
}

UiRect Canvas::safeRect() const {
    const glm::vec2 s = size();
    // never less than a quarter of each side, whatever the insets say
    const float x = std::min(safeArea_.left + safeArea_.right, s.x * 0.75f);
    const float y = std::min(safeArea_.bottom + safeArea_.top, s.y * 0.75f);
    // Both insets of an axis shrink by one factor, keeping their proportion: 540 + 540 on a width
    // of 1080 is capped at 810, so each becomes 405 and 270 remains. A zero sum takes factor 0 to
    // avoid 0/0.
    const float kx = safeArea_.left + safeArea_.right > 0.0f ? x / (safeArea_.left + safeArea_.right) : 0.0f;
    const float ky = safeArea_.bottom + safeArea_.top > 0.0f ? y / (safeArea_.bottom + safeArea_.top) : 0.0f;
    return {glm::vec2(safeArea_.left * kx, safeArea_.bottom * ky), s - glm::vec2(safeArea_.right * kx, safeArea_.top * ky)};
}

void Canvas::CollectDrawOrder(std::vector<const GameObject*>& out) const {
    out.clear();
    CollectShown(gameObject(), out);
}

void Canvas::OnCreate() { TakeInput(InputStage::Routing); }

void Canvas::OnInput() { router_.Update(gameObject(), world().input()); }

void Canvas::OnHide() { router_.Reset(); }

}  // namespace engine
