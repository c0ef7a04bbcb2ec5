#include "engine/render/SpriteAtlas.h"

#include <algorithm>

#include <stb_rect_pack.h>

namespace engine {

namespace {
constexpr int kCells = SpriteAtlas::kPageSize / SpriteAtlas::kCell;

// The next mip level of a w x h RGBA picture: each texel the average of a 2 x 2 square, the
// last column or row repeated when a side is odd.
glm::ivec2 HalveInto(const std::vector<uint8_t>& from, glm::ivec2 size, std::vector<uint8_t>& to) {
    const glm::ivec2 half = glm::max((size + 1) / 2, glm::ivec2(1));
    to.resize(size_t(half.x) * size_t(half.y) * 4);
    auto at = [&](int x, int y, int c) {
        return unsigned(from[(size_t(std::min(y, size.y - 1)) * size_t(size.x) + size_t(std::min(x, size.x - 1))) * 4 +
                             size_t(c)]);
    };
    for (int y = 0; y < half.y; ++y)
        for (int x = 0; x < half.x; ++x)
            for (int c = 0; c < 4; ++c) {
                const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                     at(2 * x + 1, 2 * y + 1, c);
                to[(size_t(y) * size_t(half.x) + size_t(x)) * 4 + size_t(c)] = uint8_t((sum + 2) / 4);
            }
    return half;
}
}  // namespace

struct SpriteAtlas::Page {
    Texture texture;
    bool used = false;  // a picture drawn since the last BeginFrame came from it
    stbrp_context context{};
    std::vector<stbrp_node> nodes;
};

SpriteAtlas::SpriteAtlas() = default;
SpriteAtlas::~SpriteAtlas() = default;

bool SpriteAtlas::Place(Page& page, int cellsX, int cellsY, glm::ivec2& at) {
    stbrp_rect rect{};
    rect.w = cellsX;
    rect.h = cellsY;
    if (!stbrp_pack_rects(&page.context, &rect, 1) || !rect.was_packed) return false;
    at = {rect.x * kCell, rect.y * kCell};
    return true;
}

SpriteRegion SpriteAtlas::Add(int width, int height, const uint8_t* rgba) {
    SpriteRegion region;
    region.size = {width, height};
    region.plain = false;
    // the picture from a cell edge, rounded up to whole cells, with a cell of border all round
    const glm::ivec2 block((width + kCell - 1) / kCell * kCell + 2 * kCell,
                           (height + kCell - 1) / kCell * kCell + 2 * kCell);
    if (block.x > kPageSize || block.y > kPageSize) {
        own_.push_back(Texture::FromRgba(width, height, rgba));
        ownUsed_.push_back(true);
        region.texture = own_.back().id();
        return region;
    }
    Page* page = nullptr;
    glm::ivec2 at(0);
    for (auto& p : pages_)
        if (Place(*p, block.x / kCell, block.y / kCell, at)) {
            page = p.get();
            break;
        }
    if (!page) {
        auto fresh = std::make_unique<Page>();
        fresh->texture = Texture::AtlasPage(kPageSize, kLevels);
        fresh->nodes.resize(kCells);
        stbrp_init_target(&fresh->context, kCells, kCells, fresh->nodes.data(), int(fresh->nodes.size()));
        pages_.push_back(std::move(fresh));
        page = pages_.back().get();
        Place(*page, block.x / kCell, block.y / kCell, at);  // an empty page takes any block that fits it
    }
    Upload(*page, at, width, height, rgba, block);
    page->used = true;  // what is added is about to be drawn
    region.texture = page->texture.id();
    const float inv = 1.0f / float(kPageSize);
    region.uvMin = glm::vec2(at + kCell) * inv;
    region.uvMax = glm::vec2(at + kCell + glm::ivec2(width, height)) * inv;
    return region;
}

void SpriteAtlas::BeginFrame() {
    for (auto& p : pages_) p->used = false;
    ownUsed_.assign(ownUsed_.size(), false);
}

void SpriteAtlas::MarkUsed(unsigned texture) {
    for (auto& p : pages_)
        if (p->texture.id() == texture) {
            p->used = true;
            return;
        }
    for (size_t i = 0; i < own_.size(); ++i)
        if (own_[i].id() == texture) ownUsed_[i] = true;
}

void SpriteAtlas::ReleaseUnused(std::vector<unsigned>& released) {
    size_t kept = 0;
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i]->used) {
            if (kept != i) pages_[kept] = std::move(pages_[i]);
            ++kept;
            continue;
        }
        released.push_back(pages_[i]->texture.id());
        pages_[i].reset();
    }
    pages_.resize(kept);
    kept = 0;
    for (size_t i = 0; i < own_.size(); ++i) {
        if (ownUsed_[i]) {
            if (kept != i) own_[kept] = std::move(own_[i]);
            ownUsed_[kept++] = true;
            continue;
        }
        released.push_back(own_[i].id());
        own_[i] = Texture();
    }
    own_.resize(kept);
    ownUsed_.resize(kept);
}

void SpriteAtlas::Upload(Page& page, glm::ivec2 at, int width, int height, const uint8_t* rgba, glm::ivec2 block) {
    // Every level is the picture's own smaller version with its edge repeated out to the
    // block's sides: what a texture of its own would show at each level with its edges clamped.
    picture_.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    glm::ivec2 size(width, height);
    for (int level = 0; level < kLevels; ++level) {
        const glm::ivec2 levelBlock = block >> level;
        const int border = kCell >> level;
        block_.resize(size_t(levelBlock.x) * size_t(levelBlock.y) * 4);
        for (int y = 0; y < levelBlock.y; ++y) {
            const int sy = std::clamp(y - border, 0, size.y - 1);
            for (int x = 0; x < levelBlock.x; ++x) {
                const int sx = std::clamp(x - border, 0, size.x - 1);
                const uint8_t* from = picture_.data() + (size_t(sy) * size_t(size.x) + size_t(sx)) * 4;
                std::copy(from, from + 4, block_.data() + (size_t(y) * size_t(levelBlock.x) + size_t(x)) * 4);
            }
        }
        page.texture.UpdateRgba(level, at.x >> level, at.y >> level, levelBlock.x, levelBlock.y, block_.data());
        if (level + 1 < kLevels) {
            size = HalveInto(picture_, size, smaller_);
            std::swap(picture_, smaller_);
        }
    }
}

}  // namespace engine
