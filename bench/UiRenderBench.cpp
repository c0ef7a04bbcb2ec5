// The interface's cost with an offscreen GL context (Mesa with no display): a canvas of 60
// images and 60 texts alternating, as a busy game screen has them, drawn frame after frame; and
// what packing every generated sprite into the atlas at once would cost at start-up.
//   stillfire_bench --benchmark_filter='Ui|SpriteAtlas'
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "AllocationCounter.h"
#include "Offscreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// Three small pictures of their own, so the figure does not depend on the generated folder.
fs::path BenchSprites() {
    const fs::path root = fs::temp_directory_path() / "stillfire_ui_bench";
    const fs::path dir = root / "sprites" / "Bench";
    fs::create_directories(dir);
    const char* names[3] = {"Slot", "Icon", "Bar"};
    for (int n = 0; n < 3; ++n) {
        const int w = 64 << n, h = 64;
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = uint8_t(80 * n + 60);
            rgba[i + 1] = uint8_t(i / 4 % 251);
            rgba[i + 2] = 200;
            rgba[i + 3] = 255;
        }
        if (!engine::WritePng(dir / (std::string(names[n]) + ".png"), w, h, rgba).ok()) return {};
    }
    return root;
}

void BM_UiCanvasSixtyImagesSixtyTexts(benchmark::State& state) {
    auto window = bench::OpenOffscreen(state);
    if (!window) return;
    const fs::path sprites = BenchSprites();
    if (sprites.empty()) {
        state.SkipWithError("cannot write the bench's pictures");
        return;
    }
    auto world = std::make_unique<engine::World>(engine::WorldSettings{STILLFIRE_CONTENT_DIR, sprites, 1});
    std::unique_ptr<engine::Renderer> renderer = bench::AttachRenderer(state, *world, *window);
    if (!renderer) return;
    const glm::ivec2 size = window->drawableSize();
    GameObject& canvas = world->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().SetScreenSize(float(size.x), float(size.y));
    const char* sprite[4] = {"Bench/Slot", "Bench/Icon", "Bench/Bar", ""};
    std::vector<engine::Text*> texts;
    for (int i = 0; i < 60; ++i) {
        auto place = [&](const char* name) -> GameObject& {
            GameObject& o = world->CreateObject(name, &canvas);
            auto& rt = o.AddComponent<engine::RectTransform>();
            rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
            rt.anchoredPosition = {float(i % 6) * 180.0f, float(i / 6) * 190.0f};
            rt.sizeDelta = {170, 170};
            return o;
        };
        auto& image = place("Image").AddComponent<engine::Image>();
        image.sprite = sprite[i % 4];
        image.color = {1, 1, 1, 0.9f};
        auto& text = place("Label").AddComponent<engine::Text>();
        text.text = "x" + std::to_string(100 + i);
        text.fontSize = 40;
        texts.push_back(&text);
    }
    for (int i = 0; i < 3; ++i) renderer->Render(*world);  // pictures packed, glyphs rasterised
    engine::gl::Finish();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        renderer->Render(*world);
        engine::gl::Finish();  // the frame's time, not just its submission
    }
    bench::ReportAllocationsPerIteration(state, before);
    state.counters["draw_calls"] = double(renderer->drawCalls());
    renderer.reset();
    world.reset();
}
BENCHMARK(BM_UiCanvasSixtyImagesSixtyTexts)->Unit(benchmark::kMillisecond);

// Decoding and packing every picture of the build's generated folder: what packing them all at
// start-up, instead of on first use, would cost.
void BM_SpriteAtlasPackEveryGeneratedSprite(benchmark::State& state) {
    auto window = bench::OpenOffscreen(state);
    if (!window) return;
    const fs::path root = fs::path(STILLFIRE_GENERATED_DIR) / "sprites";
    std::vector<std::string> files;
    if (fs::is_directory(root))
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.path().extension() == ".png") files.push_back(entry.path().string());
    if (files.empty()) {
        state.SkipWithError(("no sprites under " + root.string()).c_str());
        return;
    }
    size_t pages = 0;
    for (auto _ : state) {
        engine::SpriteAtlas atlas;
        for (const std::string& file : files) {
            int w = 0, h = 0, channels = 0;
            stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
            if (!pixels) continue;
            for (size_t i = 0; i < size_t(w) * size_t(h) * 4; i += 4)  // premultiplied, as the game loads them
                for (int c = 0; c < 3; ++c) pixels[i + c] = stbi_uc((unsigned(pixels[i + c]) * pixels[i + 3] + 127) / 255);
            atlas.Add(w, h, pixels);
            stbi_image_free(pixels);
        }
        engine::gl::Finish();
        pages = atlas.pageCount();
    }
    state.counters["sprites"] = double(files.size());
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_SpriteAtlasPackEveryGeneratedSprite)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
