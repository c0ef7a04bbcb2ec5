/*
 * Judges a screenshot against a stored picture of the same name. MatchesGolden loads both as RGBA,
 * counts the pixels whose colour is too far off, and passes if their share is small enough. On a
 * mismatch it leaves the screenshot and a map of the differences in OutDir. With
 * STILLFIRE_UPDATE_GOLDEN set, it stores the screenshot as the new golden and compares nothing.
 */
#include "GoldenImage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

// A private copy of the reader: the test never clashes with the engine's own.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "engine/render/PngWriter.h"

namespace golden {

bool LoadPicture(const std::string& path, Picture& out) {
    int channels = 0;
    // Asking for 4 channels makes every file come out as RGBA, whatever it holds, so the size
    // below is right; `channels` only receives the file's own count. The deleter frees stb's
    // buffer once it has been copied.
    std::unique_ptr<unsigned char, void (*)(void*)> data(stbi_load(path.c_str(), &out.width, &out.height, &channels, 4),
                                                        stbi_image_free);
    if (!data) return false;
    out.rgba.assign(data.get(), data.get() + size_t(out.width) * size_t(out.height) * 4);
    return true;
}

namespace {

// The same golden serves both kinds of GL context; only the output folder differs.
std::filesystem::path GoldenPath(const std::string& name) {
    return std::filesystem::path(STILLFIRE_RENDER_TEST_DIR) / "golden" / (name + ".png");
}
std::filesystem::path OutPath(const std::string& name, const char* suffix) {
    return OutDir() / (name + suffix + ".png");
}
}  // namespace

std::filesystem::path OutDir() {
    const char* gl = std::getenv("STILLFIRE_GL");
    std::filesystem::path dir(STILLFIRE_RENDER_TEST_OUT);
    // The GLES run writes to its own subfolder, so that it does not overwrite the other run's
    // pictures of the same names.
    if (gl && std::string(gl) == "gles") {
        dir /= "gles";
        std::filesystem::create_directories(dir);
    }
    return dir;
}

::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& pngPath, Tolerance tolerance) {
    Picture actual;
    if (!LoadPicture(pngPath, actual)) return ::testing::AssertionFailure() << "cannot read the screenshot " << pngPath;

    const std::filesystem::path goldenPath = GoldenPath(name);
    // Unset, empty or starting with '0' means compare; "1" means write. The screenshot was loaded
    // first, so an unreadable file never replaces a golden.
    if (const char* update = std::getenv("STILLFIRE_UPDATE_GOLDEN"); update && *update && *update != '0') {
        std::filesystem::create_directories(goldenPath.parent_path());
        std::filesystem::copy_file(pngPath, goldenPath, std::filesystem::copy_options::overwrite_existing);
        return ::testing::AssertionSuccess() << "golden " << goldenPath << " written";
    }

    Picture expected;
    if (!LoadPicture(goldenPath.string(), expected))
        return ::testing::AssertionFailure() << "no golden picture " << goldenPath
                                             << " (make it with STILLFIRE_UPDATE_GOLDEN=1 and look at it)";
    // The loop below uses one index for both pictures, so it relies on equal sizes.
    if (expected.width != actual.width || expected.height != actual.height)
        return ::testing::AssertionFailure() << name << ": the picture is " << actual.width << "x" << actual.height
                                             << ", the golden " << expected.width << "x" << expected.height;

    const size_t pixels = size_t(actual.width) * size_t(actual.height);
    std::vector<unsigned char> diff(pixels * 4, 0);
    size_t differing = 0;
    for (size_t p = 0; p < pixels; ++p) {
        int worst = 0;
        // The worst single channel counts, not the sum, and alpha is ignored. With a channel
        // tolerance of 3, differences of 2, 3 and 1 still pass.
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(actual.rgba[p * 4 + c]) - int(expected.rgba[p * 4 + c])));
        const bool off = worst > tolerance.channel;
        differing += off ? 1 : 0;
        // The map shows the golden faintly with the differing pixels in magenta.
        diff[p * 4 + 0] = off ? 255 : expected.rgba[p * 4 + 0] / 4;
        diff[p * 4 + 1] = off ? 0 : expected.rgba[p * 4 + 1] / 4;
        diff[p * 4 + 2] = off ? 255 : expected.rgba[p * 4 + 2] / 4;
        diff[p * 4 + 3] = 255;
    }
    // A fraction, not a percentage: 50 of 10000 pixels is 0.005, and a limit of exactly 0.005 lets
    // it pass. Only the message multiplies by 100.
    const double share = double(differing) / double(pixels);
    if (share <= tolerance.differing)
        return ::testing::AssertionSuccess() << name << ": " << differing << " pixels differ";

    // Written only on failure, over those of an earlier failure. A later pass does not remove
    // them, so their presence alone does not mean the last run failed.
    const std::filesystem::path actualOut = OutPath(name, ".actual"), diffOut = OutPath(name, ".diff");
    std::filesystem::copy_file(pngPath, actualOut, std::filesystem::copy_options::overwrite_existing);
    (void)engine::WritePng(diffOut.string(), actual.width, actual.height, diff);
    return ::testing::AssertionFailure() << name << ": " << differing << " of " << pixels << " pixels differ ("
                                         << share * 100.0 << "%, allowed " << tolerance.differing * 100.0
                                         << "%); see " << actualOut << " and " << diffOut;
}

}  // namespace golden
