#pragma once
// A GL texture that deletes itself. Colour pictures are stored with premultiplied alpha, so
// every flat pass blends with (one, one minus source alpha) and linear filtering never shows
// dark fringes at transparent edges.
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

class Texture {
public:
    Texture() = default;
    ~Texture();
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Rows from the top, so v = 0 is the picture's top edge.
    static Texture FromRgba(int width, int height, const uint8_t* rgbaPremultiplied);
    // One coverage byte per pixel, read as premultiplied white (r = g = b = a = coverage).
    static Texture Coverage(int width, int height);

    unsigned id() const { return id_; }
    glm::ivec2 size() const { return size_; }
    explicit operator bool() const { return id_ != 0; }

    // Replaces a block of a coverage texture (rows from the top of the block).
    void UpdateCoverage(int x, int y, int width, int height, const uint8_t* bytes);

private:
    unsigned id_ = 0;
    glm::ivec2 size_{0};
};

}  // namespace engine
