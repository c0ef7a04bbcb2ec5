// The skins screen's turning figure: a panel with a ModelView showing the game's UIShowModel
// (one body and one head, about 12 parts) at phone size, drawn frame after frame with an
// offscreen GL context; and the same panel with the view hidden, so the difference is the
// preview's own cost (its shadow pass and colour pass into the rectangle).
//   stillfire_bench --benchmark_filter=ModelView
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "AllocationCounter.h"
#include "Offscreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::GameObject;

void BM_ModelViewSoldierInAPanel(benchmark::State& state) {
    const bool shown = state.range(0) != 0;
    std::unique_ptr<engine::Window> window = bench::OpenOffscreen(state);
    if (!window) return;
    auto world = std::make_unique<engine::World>(engine::WorldSettings{STILLFIRE_CONTENT_DIR, STILLFIRE_GENERATED_DIR, 1});
    std::unique_ptr<engine::Renderer> renderer = bench::AttachRenderer(state, *world, *window);
    if (!renderer) return;
    const glm::ivec2 size = window->drawableSize();

    auto preview = world->resources().LoadTemplate("UI/UIShowModel");
    if (!preview.ok()) {
        state.SkipWithError(preview.error().c_str());
        return;
    }
    GameObject* soldier = world->Instantiate(**preview);
    soldier->child(3)->SetActive(true);
    soldier->child(20 + 5)->SetActive(true);

    GameObject& canvas = world->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().SetScreenSize(float(size.x), float(size.y));
    GameObject& panel = world->CreateObject("Panel", &canvas);
    panel.AddComponent<engine::RectTransform>().Stretch();
    auto& back = panel.AddComponent<engine::Image>();
    back.sprite = "UI/Panel";
    back.sliceBorder = 48;
    GameObject& area = world->CreateObject("PreviewArea", &panel);
    auto& rt = area.AddComponent<engine::RectTransform>();
    rt.anchoredPosition = {0, 100};
    rt.sizeDelta = {640, 840};
    auto& view = area.AddComponent<engine::ModelView>();
    view.model = engine::ObjectRef(soldier);
    area.SetActive(shown);

    for (int i = 0; i < 3; ++i) world->Frame(1.0f / 60.0f);  // shaders compiled, pictures packed
    engine::gl::Finish();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        world->Frame(1.0f / 60.0f);  // the figure turns a little each frame
        engine::gl::Finish();        // the frame's time, not just its submission
    }
    bench::ReportAllocationsPerIteration(state, before);
    state.counters["draw_calls"] = double(renderer->drawCalls());
    renderer.reset();
    world.reset();
}
BENCHMARK(BM_ModelViewSoldierInAPanel)->Arg(0)->Arg(1)->ArgName("shown")->Unit(benchmark::kMillisecond);

}  // namespace
