/*
 * Owns one GL texture id per object and fills it either with a finished RGBA picture or with a
 * single-channel coverage map written piece by piece. Both factories start from MakeTexture and
 * leave no texture bound. Moving hands the id over, so one object at a time deletes it.
 */
#include "engine/render/Texture.h"

#include <utility>

#include "engine/render/GlFunctions.h"

namespace engine {

namespace {
// Returns with the new texture still bound, which the factories need for their upload. The
// minifying filter is set because GL's default expects mip levels, and a texture without them
// would be incomplete.
unsigned MakeTexture() {
    unsigned id = 0;
    gl::GenTextures(1, &id);
    gl::BindTexture(GL_TEXTURE_2D, id);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}
}  // namespace

Texture::~Texture() {
    if (id_) gl::DeleteTextures(1, &id_);
}

// The source is left with id 0, which its destructor skips.
Texture::Texture(Texture&& other) noexcept : id_(std::exchange(other.id_, 0)), size_(other.size_) {}

Texture& Texture::operator=(Texture&& other) noexcept {
    if (this != &other) {
        if (id_) gl::DeleteTextures(1, &id_);
        id_ = std::exchange(other.id_, 0);
        size_ = other.size_;
    }
    return *this;
}

Texture Texture::FromRgba(int width, int height, const uint8_t* rgba) {
    Texture t;
    t.id_ = MakeTexture();
    t.size_ = {width, height};
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // bars and tags are drawn far smaller than their pictures: without mip levels they shimmer
    gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    return t;
}

// The texels start undefined, since no data is passed; UpdateCoverage has to write a region before
// it is sampled.
Texture Texture::Coverage(int width, int height) {
    Texture t;
    t.id_ = MakeTexture();
    t.size_ = {width, height};
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    // every channel reads the coverage: premultiplied white, the same blend as the pictures
    for (GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A})
        gl::TexParameteri(GL_TEXTURE_2D, channel, GL_RED);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    return t;
}

void Texture::UpdateCoverage(int x, int y, int width, int height, const uint8_t* bytes) {
    gl::BindTexture(GL_TEXTURE_2D, id_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows are read tightly packed: at GL's default alignment of 4, a row 5 bytes wide would be
    // taken as 8 and the glyph would shear.
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, bytes);
    gl::BindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
