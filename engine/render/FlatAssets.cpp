/*
 * Loads the font the settings resolve to and, if that succeeds, bundles it with the sprite
 * textures in one shared object.
 */
#include "engine/render/FlatAssets.h"

namespace engine {

Expected<std::shared_ptr<FlatAssets>> FlatAssets::Create(const std::filesystem::path& generatedRoot,
                                                         const RenderSettings& settings) {
    auto font = FontAtlas::Load(ResolveFont(settings));
    if (!font) return Error{font.error()};
    return std::make_shared<FlatAssets>(generatedRoot, std::move(*font));
}

}  // namespace engine
