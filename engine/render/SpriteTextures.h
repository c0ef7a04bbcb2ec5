#pragma once
// The sprites' pictures: "UI/Coin" is <generated>/sprites/UI/Coin.png, loaded on first use into
// the sprite atlas and kept. A sprite that cannot be loaded is reported once on stderr (with the
// object that asked) and drawn as a plain rectangle of its colour from then on.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Expected.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteCache.h"

namespace engine {

class GameObject;

class SpriteTextures {
public:
    explicit SpriteTextures(std::filesystem::path generatedRoot);

    // Where the sprite's picture is drawn from, or a plain region (the colour alone, 1 x 1)
    // when the name is empty or the picture is missing. `user` is named in the report. Needs a
    // current GL context the first time a sprite is asked for.
    const SpriteRegion& Get(std::string_view sprite, const GameObject& user);
    // The same, through what `cache` kept from the last call: the name is looked up only when
    // it differs from the kept one (or another SpriteTextures filled the cache).
    const SpriteRegion& Get(std::string_view sprite, SpriteCache& cache, const GameObject& user);
    const SpriteAtlas& atlas() const { return atlas_; }

    // Low memory: frees the atlas pages no picture drawn since BeginFrame came from, and
    // forgets the pictures on them (loaded again when next asked for). Every cache is
    // resolved afresh once after a release that freed anything. Returns the pages freed.
    void BeginFrame() { atlas_.BeginFrame(); }
    size_t ReleaseUnused();

    // The picture's file and its size in pixels from the PNG header alone (no decoding, no GL):
    // what Image::SetNativeSize asks. Empty when the file is missing or not a PNG. A name is a
    // resource path (Resources::CheckPath): one that would lead outside the pictures is an Error.
    static Expected<std::filesystem::path> PathOf(const std::filesystem::path& generatedRoot, std::string_view sprite);
    static std::optional<glm::ivec2> PixelSize(const std::filesystem::path& generatedRoot, std::string_view sprite);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::filesystem::path root_;
    uint64_t id_;  // never reused, so a cache filled by a destroyed instance is never trusted
    std::unordered_map<std::string, SpriteRegion, Hash, std::equal_to<>> regions_;
    SpriteAtlas atlas_;
    SpriteRegion plain_;
    std::vector<unsigned> released_;
};

}  // namespace engine
