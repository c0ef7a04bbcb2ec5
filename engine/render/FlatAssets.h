#pragma once
// What the two flat passes (world sprites and the interface) share: the sprites' textures and
// the font with its glyph atlas, made once per renderer.
#include <filesystem>
#include <memory>

#include "engine/core/Expected.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteTextures.h"

namespace engine {

struct FlatAssets {
    // Needs a current GL context; fails only on the font (the error names its path).
    static Expected<std::shared_ptr<FlatAssets>> Create(const std::filesystem::path& generatedRoot,
                                                        const RenderSettings& settings);

    FlatAssets(std::filesystem::path generatedRoot, std::unique_ptr<FontAtlas> font)
        : textures(std::move(generatedRoot)), font(std::move(font)) {}

    SpriteTextures textures;
    std::unique_ptr<FontAtlas> font;
};

}  // namespace engine
