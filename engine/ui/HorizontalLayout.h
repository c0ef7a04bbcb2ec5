#pragma once
// Lines up the shown children that have a RectTransform from left to right (the card lists),
// each at its own size, centred vertically, with `spacing` between them and `paddingLeft` /
// `paddingRight` at the ends. With fitWidth the element's own width becomes the row's, so a
// scroll view knows how far its content reaches. Runs in the late frame and on Layout().
#include "engine/core/Component.h"

namespace engine {

class HorizontalLayout : public Component {
public:
    float spacing = 0.0f;
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    bool fitWidth = false;

    void Layout();

protected:
    void OnLateFrame() override { Layout(); }
};

}  // namespace engine
