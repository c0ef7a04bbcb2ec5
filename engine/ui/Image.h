#pragma once
// A picture of an element: a sprite (content path; empty draws a plain rectangle of the
// colour), a colour multiplier and, when `filled`, a fill amount that shows part of it
// (the health bars fill horizontally, the reload and cool-down rings radially).
// With raycastTarget the image takes presses over its rectangle: a full-screen panel blocks
// what lies below it.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/UiRect.h"

namespace engine {

enum class FillMethod { Horizontal = 0, Radial360 = 1 };

class Image : public Component {
public:
    std::string sprite;
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 fills from the left, 1 from the right. Radial: where the fill starts,
    // 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;  // kept within 0..1
    // Above 0 the picture is drawn in nine slices: corners of this many sprite pixels keep
    // that size in canvas units, edges stretch along, the middle fills (panels of any size).
    float sliceBorder = 0.0f;
    mutable SpriteCache spriteCache;  // the renderer's: `sprite` resolved once per change

    void SetFillAmount(float amount);
    // Sizes the element to the sprite's pixel size (the renderer or the loader knows it).
    void SetNativeSize(glm::vec2 spriteSize);
    // Sizes the element to its own sprite's picture (read from the picture's header); false,
    // with a line on stderr, when the sprite has no picture.
    bool SetNativeSize();

    // For the renderer, in screen pixels.
    UiRect ScreenRect() const;
    // The part of a horizontal fill that shows (the whole rectangle when not filled).
    UiRect FilledScreenRect() const;
    // A radial fill: the sweep starts at this angle (radians, counter-clockwise from +x) and
    // covers fillAmount x 2 pi in the fill's direction.
    float RadialStartAngle() const;

protected:
    void OnCreate() override { SetFillAmount(fillAmount); }
};

}  // namespace engine
