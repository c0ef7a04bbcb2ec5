/*
 * Reads a font file with stb_truetype and draws its glyphs on demand into a single coverage
 * texture. Load keeps the file's bytes and metrics; Find picks a raster size, looks the glyph up
 * in the cache and calls Rasterise on a miss. Rasterise packs glyphs left to right in rows.
 * ReleaseUnused drops texture and cache together, and the next glyph with a picture makes a new
 * texture.
 */
#include "engine/render/FontAtlas.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace engine {

// stbtt_fontinfo points into the bytes rather than copying them, so they must stay unmoved for as
// long as info is used.
struct FontAtlas::Font {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

FontAtlas::FontAtlas() : font_(std::make_unique<Font>()) {}
FontAtlas::~FontAtlas() = default;

Expected<std::unique_ptr<FontAtlas>> FontAtlas::Load(const FontChoice& choice) {
    const std::string path = choice.path.string();
    std::ifstream in(choice.path, std::ios::binary | std::ios::ate);
    if (!in) return Error{"font " + path + ": cannot be read"};
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    std::vector<unsigned char>& bytes = atlas->font_->bytes;
    // One read of the whole file: a CJK font is several megabytes, too many to take a
    // character at a time on the way to the first frame.
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, which the cast to size_t would turn into an enormous size.
    if (size < 0) return Error{"font " + path + ": cannot be read"};
    bytes.resize(size_t(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return Error{"font " + path + ": cannot be read"};
    // Reading zero bytes succeeds, so an empty file gets this far and has to be caught before stb
    // reads its header.
    if (bytes.empty()) return Error{"font " + path + ": the file is empty"};
    const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), choice.face);
    if (offset < 0) return Error{"font " + path + ": has no face " + std::to_string(choice.face)};
    if (!stbtt_InitFont(&atlas->font_->info, bytes.data(), offset))
        return Error{"font " + path + ": face " + std::to_string(choice.face) + " is not a font stb_truetype can read"};
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&atlas->font_->info, &ascent, &descent, &gap);
    // Kept in the font's own units; Scale gives the factor to pixels.
    atlas->ascent_ = float(ascent);
    atlas->descent_ = float(descent);
    atlas->lineGap_ = float(gap);
    atlas->texture_ = Texture::Coverage(kAtlasSize, kAtlasSize);
    atlas->glyphs_.reserve(512);
    return atlas;
}

float FontAtlas::Scale(float pixels) const { return stbtt_ScaleForMappingEmToPixels(&font_->info, pixels); }

const FontAtlas::Glyph& FontAtlas::Find(char32_t codePoint, float pixels, float& scale) {
    int bucket = 0;
    while (bucket + 1 < int(std::size(kSizes)) && kSizes[bucket] < pixels) ++bucket;
    // The first raster size not below the request, or the last one if all are smaller, which
    // relies on kSizes ascending. `scale` corrects the rest: 30 pixels drawn from a raster of 40
    // gives 0.75.
    const float rasterSize = kSizes[bucket];
    scale = pixels / rasterSize;
    // The low 8 bits hold the bucket, so there may be at most 256 sizes: 'A' (65) in bucket 2
    // gives 65 * 256 + 2 = 16642.
    const uint64_t key = uint64_t(codePoint) << 8 | uint64_t(bucket);
    usedThisFrame_ = true;
    auto it = glyphs_.find(key);
    // Glyphs without a picture are cached too, so a space is not measured again. The returned
    // reference dies when ReleaseUnused clears the cache.
    if (it == glyphs_.end()) it = glyphs_.emplace(key, Rasterise(codePoint, rasterSize)).first;
    return it->second;
}

FontAtlas::Glyph FontAtlas::Rasterise(char32_t codePoint, float pixels) {
    const stbtt_fontinfo* info = &font_->info;
    const float s = Scale(pixels);
    const int index = stbtt_FindGlyphIndex(info, int(codePoint));  // 0: the font's missing-glyph box
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
    g.advance = float(advance) * s;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info, index, s, s, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A blank glyph such as a space keeps its advance and takes no room in the atlas.
    if (w <= 0 || h <= 0) return g;

    if (!hasPage()) texture_ = Texture::Coverage(kAtlasSize, kAtlasSize);  // freed by a low-memory release
    constexpr int kPad = 2;  // keeps linear filtering from reading the neighbours
    // When the row is full the pen moves below its tallest glyph.
    if (penX_ + w + kPad > kAtlasSize) {
        penX_ = 1;
        penY_ += rowHeight_ + kPad;
        rowHeight_ = 0;
    }
    if (penY_ + h + kPad > kAtlasSize) {
        if (!fullReported_)
            std::fprintf(stderr, "font atlas: full at %zu glyphs; further glyphs are not drawn\n", glyphs_.size());
        fullReported_ = true;
        // The advance is already set, so the text after an undrawn glyph keeps its place.
        return g;
    }
    scratch_.assign(size_t(w) * size_t(h), 0);
    stbtt_MakeGlyphBitmap(info, scratch_.data(), w, h, w, s, s, index);
    texture_.UpdateCoverage(penX_, penY_, w, h, scratch_.data());

    // stb's box is y down from the baseline; ours is y up
    g.boxMin = {float(x0), float(-y1)};
    // Example: y0 = -10 and y1 = 2 give a box from -2 to 10.
    g.boxMax = {float(x1), float(-y0)};
    const float inv = 1.0f / float(kAtlasSize);
    g.uvMin = {float(penX_) * inv, float(penY_) * inv};
    g.uvMax = {float(penX_ + w) * inv, float(penY_ + h) * inv};
    g.hasPicture = true;
    penX_ += w + kPad;
    rowHeight_ = std::max(rowHeight_, h);
    return g;
}

size_t FontAtlas::ReleaseUnused() {
    if (usedThisFrame_ || !hasPage()) return 0;
    // The cached glyphs hold positions in this texture, so both go together and the pen returns to
    // the start.
    texture_ = Texture();
    glyphs_.clear();
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    fullReported_ = false;
    return 1;
}

}  // namespace engine
