#pragma once
// A text of an element: the string, its size in canvas units, its colour and where it sits in
// the element's rectangle. The renderer lays out the glyphs.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Rows top to bottom, columns left to right.
enum class TextAlignment {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Component {
public:
    std::string text;
    int fontSize = 40;
    glm::vec4 color{1.0f};
    TextAlignment alignment = TextAlignment::MiddleCenter;
    // Lines longer than the rectangle break before the word (or CJK character) that would
    // pass its right edge; '\n' always breaks.
    bool wrap = true;
    // A dark edge round every glyph, so the text reads over a busy scene: drawn first, the text
    // laid out again at eight offsets of `outlineWidth` canvas units (alpha 0: no outline). Its
    // alpha follows the text's own and the tint's.
    glm::vec4 outlineColor{0.0f};
    float outlineWidth = 3.0f;

    // Setting the text it already shows allocates nothing (counters are set every frame).
    void SetText(std::string_view value) {
        if (text != value) text.assign(value);
    }
    void SetText(const std::string& value) { SetText(std::string_view(value)); }
    void SetText(const char* value) { SetText(std::string_view(value)); }  // literals pick one overload
    // For the renderer: the rectangle and the font size in screen pixels.
    UiRect ScreenRect() const;
    float ScreenFontSize() const;
};

}  // namespace engine
