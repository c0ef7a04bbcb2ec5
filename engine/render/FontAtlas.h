#pragma once
// The font of every text, and a coverage texture its glyphs are drawn into on first use. A
// glyph is rasterised once at one of a few em sizes (the smallest that is not below the size
// asked, up to the largest) and scaled to the size drawn, so the atlas stays small and a text
// the game has shown once costs no further work or allocation.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Expected.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace engine {

class FontAtlas {
public:
    // Reads the font file; an unreadable file or a missing face is an error naming the path.
    // Needs a current GL context (the atlas texture).
    static Expected<std::unique_ptr<FontAtlas>> Load(const FontChoice& font);
    ~FontAtlas();

    // A glyph at its rasterised size: the box from the pen position (pixels, y up from the
    // baseline), its place in the atlas (uv, v = 0 at the top) and the pen's advance.
    struct Glyph {
        glm::vec2 boxMin{0.0f}, boxMax{0.0f};
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        float advance = 0.0f;
        bool hasPicture = false;  // a space has none
    };
    // The glyph for `codePoint` at the em size `pixels`, and the factor from its rasterised
    // size to `pixels`.
    const Glyph& Find(char32_t codePoint, float pixels, float& scale);

    // Vertical metrics at an em size, in pixels: ascent above the baseline, descent below
    // (negative), the distance between two baselines.
    float Ascent(float pixels) const { return ascent_ * Scale(pixels); }
    float Descent(float pixels) const { return descent_ * Scale(pixels); }
    float LineHeight(float pixels) const { return (ascent_ - descent_ + lineGap_) * Scale(pixels); }

    const Texture& texture() const { return texture_; }
    size_t glyphCount() const { return glyphs_.size(); }

    // Low memory: the glyph page is one texture; when no glyph was asked for since BeginFrame
    // (no text on screen) it is freed with every glyph, and made again by the next text.
    // Returns the pages freed (0 or 1).
    void BeginFrame() { usedThisFrame_ = false; }
    size_t ReleaseUnused();
    bool hasPage() const { return texture_.id() != 0; }

    static constexpr int kAtlasSize = 2048;
    static constexpr float kSizes[] = {24.0f, 48.0f, 96.0f};

private:
    FontAtlas();
    float Scale(float pixels) const;
    Glyph Rasterise(char32_t codePoint, float pixels);

    struct Font;
    std::unique_ptr<Font> font_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // font units
    Texture texture_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<uint8_t> scratch_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;  // shelf packing
    bool fullReported_ = false;
    bool usedThisFrame_ = false;
};

}  // namespace engine
