#include "engine/render/SpriteTextures.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include <stb_image.h>

#include "engine/core/GameObject.h"
#include "engine/core/NameLookups.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
uint64_t NextTexturesId() {
    static uint64_t last = 0;
    return ++last;
}
}  // namespace

SpriteTextures::SpriteTextures(std::filesystem::path generatedRoot)
    : root_(std::move(generatedRoot)), id_(NextTexturesId()) {}

const SpriteRegion& SpriteTextures::Get(std::string_view sprite, SpriteCache& cache, const GameObject& user) {
    if (cache.resolvedBy == id_ && cache.name == sprite) {
        if (!cache.region->plain) atlas_.MarkUsed(cache.region->texture);
        return *cache.region;
    }
    const SpriteRegion& region = Get(sprite, user);
    cache.name.assign(sprite);
    cache.resolvedBy = id_;
    cache.region = &region;  // map nodes and plain_ stay put while this instance lives
    return region;
}

Expected<std::filesystem::path> SpriteTextures::PathOf(const std::filesystem::path& generatedRoot,
                                                       std::string_view sprite) {
    if (Status checked = Resources::CheckPath(sprite); !checked) return Error{"sprite " + checked.error()};
    std::filesystem::path p = generatedRoot / "sprites" / std::filesystem::path(std::string(sprite));
    p += ".png";
    return p;
}

namespace {
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using ByName = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

std::optional<glm::ivec2> ReadPixelSize(const std::filesystem::path& generatedRoot, std::string_view sprite);
}  // namespace

// Screens size their pictures whenever a slot or a card changes: each picture's header is read
// once per generated root, and a known size is found again without building its path (the
// generated pictures do not change while the game runs).
std::optional<glm::ivec2> SpriteTextures::PixelSize(const std::filesystem::path& generatedRoot, std::string_view sprite) {
    if (sprite.empty()) return std::nullopt;
    static ByName<ByName<glm::ivec2>> known;  // a missing picture is not kept: it is a fault each time
    auto root = known.find(generatedRoot.native());
    if (root == known.end()) root = known.emplace(generatedRoot.native(), ByName<glm::ivec2>{}).first;
    if (auto found = root->second.find(sprite); found != root->second.end()) return found->second;
    const std::optional<glm::ivec2> size = ReadPixelSize(generatedRoot, sprite);
    if (size) root->second.emplace(std::string(sprite), *size);
    return size;
}

namespace {
std::optional<glm::ivec2> ReadPixelSize(const std::filesystem::path& generatedRoot, std::string_view sprite) {
    const Expected<std::filesystem::path> path = SpriteTextures::PathOf(generatedRoot, sprite);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    // signature, then the IHDR chunk: length, "IHDR", width and height big-endian
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (int i = 0; i < 8; ++i)
        if (h[i] != kSignature[i]) return std::nullopt;
    if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return std::nullopt;
    auto be = [&](int at) { return int(h[at]) << 24 | int(h[at + 1]) << 16 | int(h[at + 2]) << 8 | int(h[at + 3]); };
    return glm::ivec2(be(16), be(20));
}
}  // namespace

const SpriteRegion& SpriteTextures::Get(std::string_view sprite, const GameObject& user) {
    if (sprite.empty()) return plain_;
    CountNameLookup();
    auto it = regions_.find(sprite);
    if (it == regions_.end()) {
        SpriteRegion region;  // plain until the picture loads
        const Expected<std::filesystem::path> path = PathOf(root_, sprite);
        int w = 0, h = 0, channels = 0;
        stbi_uc* pixels = path ? stbi_load(path->string().c_str(), &w, &h, &channels, 4) : nullptr;
        if (!path) {
            std::fprintf(stderr, "sprite \"%.*s\" on '%s': %s; drawn as a plain rectangle\n", int(sprite.size()),
                         sprite.data(), user.name().c_str(), path.error().c_str());
        } else if (!pixels) {
            std::fprintf(stderr, "sprite \"%.*s\" on '%s': %s cannot be loaded (%s); drawn as a plain rectangle\n",
                         int(sprite.size()), sprite.data(), user.name().c_str(), path->string().c_str(),
                         stbi_failure_reason() ? stbi_failure_reason() : "unknown error");
        } else {
            // premultiply once here; the blend and the filter then work on premultiplied colour
            const size_t n = size_t(w) * size_t(h);
            for (size_t i = 0; i < n; ++i) {
                stbi_uc* p = pixels + i * 4;
                const unsigned a = p[3];
                for (int c = 0; c < 3; ++c) p[c] = stbi_uc((unsigned(p[c]) * a + 127) / 255);
            }
            region = atlas_.Add(w, h, pixels);
            stbi_image_free(pixels);
        }
        it = regions_.emplace(std::string(sprite), region).first;
    }
    if (!it->second.plain) atlas_.MarkUsed(it->second.texture);
    return it->second;
}

size_t SpriteTextures::ReleaseUnused() {
    released_.clear();
    atlas_.ReleaseUnused(released_);
    if (released_.empty()) return 0;
    for (auto it = regions_.begin(); it != regions_.end();) {
        const bool gone = !it->second.plain &&
                          std::find(released_.begin(), released_.end(), it->second.texture) != released_.end();
        it = gone ? regions_.erase(it) : std::next(it);
    }
    id_ = NextTexturesId();  // the caches' regions may have been erased: each resolves again
    return released_.size();
}

}  // namespace engine
