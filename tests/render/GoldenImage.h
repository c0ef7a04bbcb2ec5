#pragma once
// Compares a rendered picture with a golden one kept in tests/render/golden/. Two pictures
// match when few pixels differ by more than a small amount per channel: llvmpipe is exact from
// run to run, the tolerance only absorbs rounding between Mesa versions, while a part, an
// enemy or an effect that stops being drawn changes far more pixels than it allows.
//
// STILLFIRE_UPDATE_GOLDEN=1 writes the pictures as the new goldens instead (look at them
// before committing). On a mismatch the actual picture and a difference map are written next
// to the test binary (under gles/ for the run on a GLES context) and named in the failure.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace golden {

// A picture as read from a PNG: rows from the top, four bytes a pixel.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// Reads a PNG as RGBA; false if it cannot be read.
bool LoadPicture(const std::string& path, Picture& out);

struct Tolerance {
    int channel = 24;             // a pixel differs when a channel is further off than this
    double differing = 0.002;     // and the picture differs when more than this share does
};

// Where a run writes its screenshots and failure pictures: next to the test binary, or its
// gles/ folder when STILLFIRE_GL=gles, so the two runs of the same tests never share a file.
std::filesystem::path OutDir();

// Reads `pngPath` (the program's screenshot) and checks it against golden/<name>.png.
::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& pngPath,
                                         Tolerance tolerance = {});

}  // namespace golden
