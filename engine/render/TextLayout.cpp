#include "engine/render/TextLayout.h"

#include <algorithm>
#include <utility>

#include "engine/render/FontAtlas.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Utf8.h"

namespace engine {

const glm::vec2 kOutlineOffsets[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7071f, 0.7071f}, {-0.7071f, 0.7071f},
                                      {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};

namespace {
// Chinese, Japanese and Korean text may break before and after any of its characters.
bool BreaksAnywhere(char32_t c) { return c >= 0x2E80; }

struct Line {
    size_t begin = 0, end = 0;  // bytes of the text drawn on this line
    size_t next = 0;            // where the following line starts
    float width = 0.0f;         // advance of [begin, end)
};

// The line starting at `from`: up to '\n', or, when `maxWidth` > 0, up to the last break
// (a space, or before a CJK character) that keeps it within `maxWidth`. A line always takes at
// least one character, so a box narrower than a glyph still shows the text.
Line NextLine(FontAtlas& font, std::string_view text, size_t from, float pixels, float maxWidth) {
    Line line{from, from, from, 0.0f};
    float width = 0.0f, scale = 1.0f;
    size_t breakEnd = 0, breakNext = 0;
    float breakWidth = -1.0f;
    size_t i = from;
    bool afterCjk = false;
    while (i < text.size() && text[i] != '\n') {
        const size_t at = i;
        const char32_t c = NextCodePoint(text, i);
        const float advance = font.Find(c, pixels, scale).advance * scale;
        const bool cjk = BreaksAnywhere(c);
        const bool breakBefore = cjk || std::exchange(afterCjk, cjk);
        if (maxWidth > 0.0f && at > from && c != ' ') {
            if (breakBefore) breakEnd = at, breakNext = at, breakWidth = width;
            if (width + advance > maxWidth + 0.01f && breakWidth >= 0.0f)
                return {from, breakEnd, breakNext, breakWidth};
            if (width + advance > maxWidth + 0.01f) return {from, at, at, width};
        }
        if (c == ' ' && maxWidth > 0.0f && at > from) breakEnd = at, breakNext = i, breakWidth = width;
        width += advance;
    }
    line.end = i;
    line.next = i < text.size() ? i + 1 : i;
    line.width = width;
    return line;
}

int LineCount(FontAtlas& font, std::string_view text, float pixels, float maxWidth) {
    int n = 0;
    for (size_t at = 0;; ++n) {
        const Line line = NextLine(font, text, at, pixels, maxWidth);
        if (line.next >= text.size()) return n + 1;
        at = line.next;
    }
}
}  // namespace

glm::vec2 MeasureText(FontAtlas& font, std::string_view text, float pixels, float maxWidth) {
    float widest = 0.0f;
    for (size_t at = 0;;) {
        const Line line = NextLine(font, text, at, pixels, maxWidth);
        widest = std::max(widest, line.width);
        if (line.next >= text.size()) break;
        at = line.next;
    }
    return {widest, float(LineCount(font, text, pixels, maxWidth)) * font.LineHeight(pixels)};
}

void LayOutText(FontAtlas& font, QuadBatch& batch, std::string_view text, float pixels, const UiRect& box,
                TextAlignment alignment, bool wrap, const TextPlacement& placement, const glm::vec4& color) {
    if (text.empty() || pixels <= 0.0f || color.a <= 0.0f) return;
    const float maxWidth = wrap ? std::max(box.size().x, 1e-3f) : 0.0f;
    const int column = int(alignment) % 3, row = int(alignment) / 3;
    const float lineHeight = font.LineHeight(pixels);
    const float blockHeight = float(LineCount(font, text, pixels, maxWidth)) * lineHeight;
    float top = box.max.y;                                            // upper
    if (row == 1) top = box.center().y + blockHeight * 0.5f;          // middle
    else if (row == 2) top = box.min.y + blockHeight;                 // lower
    // the glyphs' ascent and descent share the line's height; the gap splits above and below
    const float gap = lineHeight - (font.Ascent(pixels) - font.Descent(pixels));
    float baseline = top - gap * 0.5f - font.Ascent(pixels);

    const Texture& atlas = font.texture();
    for (size_t at = 0;;) {
        const Line line = NextLine(font, text, at, pixels, maxWidth);
        float pen = box.min.x;
        if (column == 1) pen = box.center().x - line.width * 0.5f;
        else if (column == 2) pen = box.max.x - line.width;
        float scale = 1.0f;
        for (size_t i = line.begin; i < line.end;) {
            const FontAtlas::Glyph& g = font.Find(NextCodePoint(text, i), pixels, scale);
            if (g.hasPicture) {
                const glm::vec2 lo = glm::vec2(pen, baseline) + g.boxMin * scale;
                const glm::vec2 hi = glm::vec2(pen, baseline) + g.boxMax * scale;
                const glm::vec3 corners[4] = {placement.At(lo), placement.At({hi.x, lo.y}), placement.At(hi),
                                              placement.At({lo.x, hi.y})};
                batch.Glyph(atlas, corners, g.uvMin, g.uvMax, color);
            }
            pen += g.advance * scale;
        }
        if (line.next >= text.size()) break;
        at = line.next;
        baseline -= lineHeight;
    }
}

}  // namespace engine
