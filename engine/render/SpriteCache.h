#pragma once
// What a picture's sprite name was last resolved to. The renderer resolves a name once, when
// it changes, and draws from the kept region after that: a compare of the name each frame, no
// hashing and no map lookup. Kept on the Image and the SpriteRenderer, filled by SpriteTextures.
#include <cstdint>
#include <string>

namespace engine {

struct SpriteRegion;

struct SpriteCache {
    std::string name;                      // the name the region was resolved for
    uint64_t resolvedBy = 0;               // the SpriteTextures that resolved it (0: none yet)
    const SpriteRegion* region = nullptr;  // lives as long as that SpriteTextures
};

}  // namespace engine
