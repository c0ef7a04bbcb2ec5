/*
 * Holds a picture's settings and works out from them the rectangle and angle to draw with. Sizing
 * writes to the RectTransform of the same object, while the fill is computed on demand and leaves
 * that transform as it is. A horizontal fill narrows the screen rectangle; a radial one keeps it
 * whole and is described by a start angle.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteTextures.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
const bool registered = RegisterComponent<Image>("Image")
                            .Field("sprite", &Image::sprite)
                            .Field("color", &Image::color)
                            .Field("raycastTarget", &Image::raycastTarget)
                            .Field("filled", &Image::filled)
                            .Field("fillMethod", &Image::fillMethod)
                            .Field("fillOrigin", &Image::fillOrigin)
                            .Field("fillClockwise", &Image::fillClockwise)
                            .Field("fillAmount", &Image::fillAmount)
                            .Field("sliceBorder", &Image::sliceBorder)
                            .Method("SetFillAmount", &Image::SetFillAmount);
}  // namespace

// OnCreate passes the field's starting value through here too.
void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize(glm::vec2 spriteSize) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) {
        std::fprintf(stderr, "Image on '%s': SetNativeSize needs a RectTransform on the object\n",
                     gameObject().name().c_str());
        return;
    }
    // collapsed anchors, so the size is the sprite's whatever the parent's size
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = spriteSize;
}

bool Image::SetNativeSize() {
    // Empty when no size can be read; the element then keeps its old size.
    const auto size = SpriteTextures::PixelSize(world().resources().generatedRoot(), sprite);
    if (!size) {
        std::fprintf(stderr, "Image on '%s': sprite \"%s\" has no picture to take the size from\n",
                     gameObject().name().c_str(), sprite.c_str());
        return false;
    }
    SetNativeSize(glm::vec2(*size));
    return true;
}

UiRect Image::ScreenRect() const { return ScreenRectOf(gameObject()); }

UiRect Image::FilledScreenRect() const {
    UiRect r = ScreenRect();
    if (!filled || fillMethod != FillMethod::Horizontal) return r;
    const float w = r.size().x * fillAmount;
    // With the rectangle from 100 to 300 and fillAmount 0.25, w is 50: origin 1 shows 250 to 300,
    // other values 100 to 150.
    if (fillOrigin == 1) r.min.x = r.max.x - w;
    else r.max.x = r.min.x + w;
    return r;
}

// Origins 0 to 3 go counter-clockwise in quarter turns from -pi/2 to pi; a value outside them
// falls back to the bottom.
float Image::RadialStartAngle() const {
    constexpr float kHalfPi = 1.57079632679f;
    switch (fillOrigin) {
        case 1: return 0.0f;             // right
        case 2: return kHalfPi;          // top
        case 3: return 2.0f * kHalfPi;   // left
        default: return -kHalfPi;        // bottom
    }
}

}  // namespace engine
