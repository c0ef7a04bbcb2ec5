#pragma once
// Placing a text's glyphs: lines split at '\n' and, when wrapping, where the next word (or CJK
// character) would pass the box's right edge; each line aligned in the box by the text's
// alignment, the block as a whole aligned vertically. Works in a flat "text space" in pixels
// (y up) that a placement maps to where the text is drawn: the screen for the interface, a
// plane in the world for texts over heads.
#include <string_view>

#include <glm/glm.hpp>

#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {

class FontAtlas;
class QuadBatch;

struct TextPlacement {
    glm::vec3 origin{0.0f};
    glm::vec3 xAxis{1.0f, 0.0f, 0.0f}, yAxis{0.0f, 1.0f, 0.0f};  // one text-space pixel along x, y
    glm::vec3 At(glm::vec2 p) const { return origin + xAxis * p.x + yAxis * p.y; }
};

// The widest line's advance and the block's height (lines x line height), in pixels; lines
// wrap at `maxWidth` when it is above 0.
glm::vec2 MeasureText(FontAtlas& font, std::string_view text, float pixels, float maxWidth = 0.0f);

// The eight directions an outline is laid out in, one text-space step each (diagonals shortened
// so the edge is as thick all round).
extern const glm::vec2 kOutlineOffsets[8];

// Adds the glyphs of `text` at the em size `pixels`, aligned in `box` (and wrapped at its
// width when `wrap`), to `batch`.
void LayOutText(FontAtlas& font, QuadBatch& batch, std::string_view text, float pixels, const UiRect& box,
                TextAlignment alignment, bool wrap, const TextPlacement& placement, const glm::vec4& color);

}  // namespace engine
