#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/FontAtlas.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {
// The advance of the line starting at `from`, and where the next one starts.
float LineWidth(FontAtlas& font, std::string_view text, size_t from, float pixels, size_t& next) {
    float width = 0.0f, scale = 1.0f;
    size_t i = from;
    while (i < text.size() && text[i] != '\n') {
        const FontAtlas::Glyph& g = font.Find(NextCodePoint(text, i), pixels, scale);
        width += g.advance * scale;
    }
    next = i < text.size() ? i + 1 : i;
    return width;
}

int LineCount(std::string_view text) { return 1 + int(std::count(text.begin(), text.end(), '\n')); }
}  // namespace

glm::vec2 MeasureText(FontAtlas& font, std::string_view text, float pixels) {
    float widest = 0.0f;
    for (size_t at = 0, next = 0;; at = next) {
        widest = std::max(widest, LineWidth(font, text, at, pixels, next));
        if (next >= text.size()) break;
    }
    return {widest, float(LineCount(text)) * font.LineHeight(pixels)};
}

void LayOutText(FontAtlas& font, QuadBatch& batch, std::string_view text, float pixels, const UiRect& box,
                TextAlignment alignment, const TextPlacement& placement, const glm::vec4& color) {
    if (text.empty() || pixels <= 0.0f || color.a <= 0.0f) return;
    const int column = int(alignment) % 3, row = int(alignment) / 3;
    const float lineHeight = font.LineHeight(pixels);
    const float blockHeight = float(LineCount(text)) * lineHeight;
    float top = box.max.y;                                            // upper
    if (row == 1) top = box.center().y + blockHeight * 0.5f;          // middle
    else if (row == 2) top = box.min.y + blockHeight;                 // lower
    // the glyphs' ascent and descent share the line's height; the gap splits above and below
    const float gap = lineHeight - (font.Ascent(pixels) - font.Descent(pixels));
    float baseline = top - gap * 0.5f - font.Ascent(pixels);

    const Texture& atlas = font.texture();
    for (size_t at = 0, next = 0;; at = next) {
        const float width = LineWidth(font, text, at, pixels, next);
        float pen = box.min.x;
        if (column == 1) pen = box.center().x - width * 0.5f;
        else if (column == 2) pen = box.max.x - width;
        size_t i = at;
        float scale = 1.0f;
        while (i < text.size() && text[i] != '\n') {
            const FontAtlas::Glyph& g = font.Find(NextCodePoint(text, i), pixels, scale);
            if (g.hasPicture) {
                const glm::vec2 lo = glm::vec2(pen, baseline) + g.boxMin * scale;
                const glm::vec2 hi = glm::vec2(pen, baseline) + g.boxMax * scale;
                const glm::vec3 corners[4] = {placement.At(lo), placement.At({hi.x, lo.y}), placement.At(hi),
                                              placement.At({lo.x, hi.y})};
                batch.Quad(atlas, corners, g.uvMin, g.uvMax, color);
            }
            pen += g.advance * scale;
        }
        if (next >= text.size()) break;
        baseline -= lineHeight;
    }
}

}  // namespace engine
