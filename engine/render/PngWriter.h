#pragma once
// Writes a picture (RGBA rows from the top) to a PNG file.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Expected.h"

namespace engine {

Status WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
