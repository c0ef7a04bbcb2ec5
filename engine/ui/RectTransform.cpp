/*
 * Computes where elements lie by walking up the parent chain to the nearest Canvas, then applying
 * each RectTransform on the way back down. Each step yields a UiSpace: an unscaled rectangle plus
 * the origin and scale that map it to canvas units. No result is stored here, so a changed field
 * shows in the next query.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"


namespace engine {

namespace {
const bool registered = RegisterComponent<RectTransform>("RectTransform")
                            .Field("anchorMin", &RectTransform::anchorMin)
                            .Field("anchorMax", &RectTransform::anchorMax)
                            .Field("pivot", &RectTransform::pivot)
                            .Field("anchoredPosition", &RectTransform::anchoredPosition)
                            .Field("sizeDelta", &RectTransform::sizeDelta)
                            .Field("fitSafeArea", &RectTransform::fitSafeArea)
                            .Method("Stretch", &RectTransform::Stretch);
}  // namespace

void RectTransform::SetOffsetMin(glm::vec2 v) {
    // Read first, since offsetMax depends on the two fields written below.
    const glm::vec2 keepMax = offsetMax();
    sizeDelta = keepMax - v;
    // Offsets 0 and 100 with pivot 0.5 and v 20 give size 80 and position 60, so the upper offset
    // stays 60 + 40 = 100.
    anchoredPosition = v + sizeDelta * pivot;
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 keepMin = offsetMin();
    sizeDelta = v - keepMin;
    anchoredPosition = keepMin + sizeDelta * pivot;
}

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
}

UiRect RectTransform::LocalRect(const UiRect& parent) const {
    const glm::vec2 a0 = parent.min + parent.size() * anchorMin;
    const glm::vec2 a1 = parent.min + parent.size() * anchorMax;
    // Parent 0 to 200, anchors 0 and 1, sizeDelta -20, pivot 0.5, anchoredPosition 0: size is 180,
    // the pivot is at 100 and the result is 10 to 190.
    const glm::vec2 size = (a1 - a0) + sizeDelta;
    const glm::vec2 pivotAt = a0 + (a1 - a0) * pivot + anchoredPosition;
    const glm::vec2 min = pivotAt - size * pivot;
    return {min, min + size};
}

UiRect RectTransform::CanvasRect() const { return ResolveUiSpace(gameObject()).RectInCanvas(); }

UiRect RectTransform::ScreenRect() const { return ScreenRectOf(gameObject()); }

Canvas* FindCanvas(const GameObject& object) { return object.GetComponentInParent<Canvas>(); }

UiSpace ResolveUiSpace(const GameObject& object) {
    if (const Canvas* canvas = object.GetComponent<Canvas>()) return UiSpace{canvas->rect()};
    const GameObject* parent = object.parent();
    UiSpace space = parent ? ResolveUiSpace(*parent) : UiSpace{UiRect{glm::vec2(0.0f), Canvas::kReferenceSize}};
    const RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) return space;  // a plain object fills its parent
    if (rt->fitSafeArea) {
        if (const Canvas* canvas = FindCanvas(object)) {
            // the safe rectangle in the parent's own space, cut with the parent's rectangle
            const UiRect safe = canvas->safeRect();
            // Undoes ToCanvas to bring the safe rectangle into the parent's space; a negative
            // scale swaps the corners, hence the min and max below.
            const glm::vec2 a = (safe.min - space.origin) / space.scale, b = (safe.max - space.origin) / space.scale;
            space.rect = {glm::max(space.rect.min, glm::min(a, b)), glm::min(space.rect.max, glm::max(a, b))};
        }
    }
    const UiRect local = rt->LocalRect(space.rect);
    const glm::vec2 pivotAt = local.min + local.size() * rt->pivot;
    const glm::vec2 s(object.transform().localScale());
    // own point p lands at pivotAt + s * (p - pivotAt) in the parent's space
    space.origin = space.ToCanvas(pivotAt - s * pivotAt);
    // Multiplied only after ToCanvas has used the parent's scale. With pivotAt 100, s 0.5 and an
    // unscaled parent at 0, origin is 50 and point 100 stays at 50 + 0.5 * 100 = 100.
    space.scale *= s;
    // Kept unscaled, since scale already carries s.
    space.rect = local;
    return space;
}

UiRect ScreenRectOf(const GameObject& object) {
    const Canvas* canvas = FindCanvas(object);
    return ResolveUiSpace(object).RectInCanvas().Scaled(canvas ? canvas->scale() : 1.0f);
}

}  // namespace engine
