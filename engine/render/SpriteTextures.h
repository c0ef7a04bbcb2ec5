#pragma once
// The sprites' pictures: "UI/Coin" is <generated>/sprites/UI/Coin.png, loaded on first use and
// kept. A sprite that cannot be loaded is reported once on stderr (with the object that asked)
// and drawn as a plain rectangle of its colour from then on.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

class GameObject;

class SpriteTextures {
public:
    explicit SpriteTextures(std::filesystem::path generatedRoot);

    // The sprite's texture, or the plain white one when the name is empty or the picture is
    // missing. `user` is named in the report.
    const Texture& Get(std::string_view sprite, const GameObject& user);
    const Texture& White() const { return white_; }

    // The picture's file and its size in pixels from the PNG header alone (no decoding, no GL):
    // what Image::SetNativeSize asks. Empty when the file is missing or not a PNG.
    static std::filesystem::path PathOf(const std::filesystem::path& generatedRoot, std::string_view sprite);
    static std::optional<glm::ivec2> PixelSize(const std::filesystem::path& generatedRoot, std::string_view sprite);

private:
    struct Entry {
        Texture texture;
        bool missing = false;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::filesystem::path root_;
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
    Texture white_;
};

}  // namespace engine
