#pragma once
// What the flat passes (world sprites and the interface) are told at start: the font for every
// text. An empty path picks the system's CJK font (see DefaultFont).
#include <filesystem>

namespace engine {

struct RenderSettings {
    std::filesystem::path fontPath;  // a .ttf, .otf or .ttc file; empty: the default
    int fontFace = 0;                // the face inside a collection
};

struct FontChoice {
    std::filesystem::path path;
    int face = 0;
};

// The font the settings name, or the first of the system's CJK fonts that exists.
FontChoice ResolveFont(const RenderSettings& settings);

}  // namespace engine
