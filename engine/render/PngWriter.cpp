/*
 * Checks that the buffer holds at least width * height * 4 bytes, then has stb_image_write, whose
 * code is compiled in here, write the file.
 */
#include "engine/render/PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

Status WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4)
        return Error{path.string() + ": no picture to write"};
    // The last argument is the distance between rows in bytes: they follow without padding.
    if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4))
        return Error{path.string() + ": the PNG could not be written"};
    return Ok();
}

}  // namespace engine
