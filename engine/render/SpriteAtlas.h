#pragma once
// The sprites' pictures packed into a few large textures ("pages") as they are first drawn, so
// a whole screen of pictures reads from one texture and draws in one call. Each picture sits
// in a block of whole cells (16 x 16 texels) with a cell of border around it; at every mip level
// (0 to 4: a level-4 texel is one cell) the border repeats the edge of that level's picture, so
// filtering reads what a texture of the picture's own, clamped at its edges, would give and never
// a neighbour. A picture bigger than a page gets a texture of its own.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

// Where a picture is drawn from. `plain` means there is no picture: the colour alone.
struct SpriteRegion {
    unsigned texture = 0;
    glm::vec2 uvMin{0.0f}, uvMax{1.0f};  // the picture in its texture, v = 0 at its top
    glm::ivec2 size{1, 1};               // the picture's pixels
    bool plain = true;

    // A point of the picture (0..1 across it, v = 0 at its top) in its texture.
    glm::vec2 Uv(glm::vec2 local) const { return uvMin + (uvMax - uvMin) * local; }
};

class SpriteAtlas {
public:
    static constexpr int kPageSize = 2048;
    static constexpr int kLevels = 5;                    // mip levels 0..4
    static constexpr int kCell = 1 << (kLevels - 1);     // the placement grid and the border, texels

    SpriteAtlas();
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Places a premultiplied picture (rows from the top) and uploads it. Needs a current GL
    // context; the first picture that fits no page opens a new one.
    SpriteRegion Add(int width, int height, const uint8_t* rgba);

    size_t pageCount() const { return pages_.size(); }
    size_t ownTextureCount() const { return own_.size(); }

    // Low memory: the pages (and pictures of their own) that no picture drawn since the last
    // BeginFrame came from are freed; their textures' ids are appended to `released` so the
    // regions that point into them can be forgotten. A later Add opens pages again.
    void BeginFrame();
    void MarkUsed(unsigned texture);
    void ReleaseUnused(std::vector<unsigned>& released);

private:
    struct Page;
    bool Place(Page& page, int cellsX, int cellsY, glm::ivec2& at);
    void Upload(Page& page, glm::ivec2 at, int width, int height, const uint8_t* rgba, glm::ivec2 block);

    std::vector<std::unique_ptr<Page>> pages_;
    std::vector<Texture> own_;
    std::vector<bool> ownUsed_;  // beside own_
    std::vector<uint8_t> picture_, smaller_, block_;  // scratch for one picture's levels
};

}  // namespace engine
