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
    scale_ = std::min(width / kReferenceSize.x, height / kReferenceSize.y);
}

void Canvas::CollectDrawOrder(std::vector<const GameObject*>& out) const {
    out.clear();
    CollectShown(gameObject(), out);
}

void Canvas::OnCreate() { TakeInput(InputStage::Routing); }

void Canvas::OnInput() { router_.Update(gameObject(), world().input()); }

void Canvas::OnHide() { router_.Reset(); }

}  // namespace engine
