/*
 * Owns the drawing passes and runs them in a fixed order each frame. Create loads the GL
 * functions, makes the assets that the sprite and interface passes share, then the passes, and
 * adds the renderer to the world's systems. Render clears the framebuffer, fills the frame view
 * from the tagged camera and draws scene, effects, sprites and last the interface, which therefore
 * lies on top. Without a camera only the interface is drawn.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/EffectRenderer.h"
#include "engine/render/FlatAssets.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/ModelViewPass.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/WorldSpriteRenderer.h"

namespace engine {

namespace {
constexpr float kNear = 0.3f, kFar = 1000.0f;
const glm::vec3 kBackground{0.10f, 0.11f, 0.13f};

// Takes passes with and without shared assets alike; the target is set only when creation
// succeeded.
template <class Pass, class... Shared>
Status MakePass(std::unique_ptr<Pass>& into, bool gles, Shared... shared) {
    auto made = Pass::Create(gles, std::move(shared)...);
    if (!made) return Error{made.error()};
    into = std::move(*made);
    return Ok();
}
}  // namespace

Renderer::Renderer(World& world) : world_(world) {}

Expected<std::unique_ptr<Renderer>> Renderer::Create(World& world, bool gles, const RenderSettings& settings) {
    // Comes first because GL calls go through null pointers until this has succeeded.
    if (std::string missing = gl::Load(); !missing.empty())
        return Error{"the GL context lacks " + missing};
    auto flat = FlatAssets::Create(world.resources().generatedRoot(), settings);
    if (!flat) return Error{flat.error()};
    std::unique_ptr<Renderer> r(new Renderer(world));
    // The braces make all four passes, left to right, before the loop looks at a result, so a
    // failure does not stop the later ones; the first error in this order is returned.
    for (Status made : {MakePass(r->scene_, gles), MakePass(r->effects_, gles), MakePass(r->sprites_, gles, *flat),
                        MakePass(r->ui_, gles, *flat)})
        if (!made) return Error{made.error()};
    r->flat_ = *flat;
    // Needs the scene pass to exist, as it keeps a reference to it. The interface pass gets a
    // plain pointer, and ownership stays with the renderer.
    r->modelViews_ = std::make_unique<ModelViewPass>(*r->scene_);
    r->ui_->SetModelViews(r->modelViews_.get());
    world.AddSystem(r.get());
    return r;
}

// The world must outlive the renderer, which calls back into it here.
Renderer::~Renderer() { world_.RemoveSystem(this); }

bool Renderer::IsDrawnLayer(int layer) { return SceneRenderer::IsDrawnLayer(layer); }
glm::vec3 Renderer::LayerColor(int layer, bool topFace) { return SceneRenderer::LayerColor(layer, topFace); }
glm::vec3 Renderer::Shade(const glm::vec3& base, const glm::vec3& normal) { return SceneRenderer::Shade(base, normal); }

void Renderer::Render(World& world) {
    drawCalls_ = 0;
    // Usage marks are reset before any pass draws, so the release at the end of the frame can tell
    // which pages this frame needed.
    flat_->textures.BeginFrame();
    flat_->font->BeginFrame();
    gl::Viewport(0, 0, viewport_.x, viewport_.y);
    gl::ClearColor(kBackground.r, kBackground.g, kBackground.b, 1.0f);
    // A GL clear obeys the write masks: with depth or stencil writes left off by an earlier pass,
    // old values would survive it.
    gl::DepthMask(GL_TRUE);
    gl::StencilMask(0xFF);
    gl::ClearStencil(0);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    frame_ = FrameView{};
    frame_.viewport = viewport_;
    if (GameObject* camera = camera_.Get(world, "MainCamera")) {
        // The engine is left-handed (x right, y up, z forward): look along the camera's +z.
        const Transform& t = camera->transform();
        frame_.hasCamera = true;
        frame_.eye = t.position();
        frame_.forward = t.forward();
        frame_.up = t.up();
        frame_.right = t.right();
        frame_.view = glm::lookAtLH(frame_.eye, frame_.eye + frame_.forward, frame_.up);
        // A viewport without height would divide by zero, so the aspect falls back to 1.
        const float aspect = viewport_.y > 0 ? float(viewport_.x) / float(viewport_.y) : 1.0f;
        frame_.projection = glm::perspectiveLH_NO(glm::radians(kFieldOfViewDegrees), aspect, kNear, kFar);
        frame_.viewProj = frame_.projection * frame_.view;
        scene_->Draw(world, frame_, drawCalls_);
        effects_->Draw(world, frame_, drawCalls_);
        sprites_->Draw(world, frame_, drawCalls_);
    }
    ui_->Draw(world, frame_, drawCalls_);
    // Runs after every pass has drawn, so pages asked for in this frame are not taken from under
    // it.
    if (world.input().AppLifeThisFrame(AppLife::LowMemory)) ReleaseUnusedPages();
}

size_t Renderer::ReleaseUnusedPages() { return flat_->textures.ReleaseUnused() + flat_->font->ReleaseUnused(); }

void Renderer::ReadPixels(std::vector<uint8_t>& rgba) const {
    const int w = viewport_.x, h = viewport_.y;
    rgba.resize(size_t(w) * size_t(h) * 4);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows start at the bottom; pictures start at the top.
    const size_t row = size_t(w) * 4;
    // Rows are swapped in pairs from the outside in: with 5 rows, 0 and 4, then 1 and 3, while row
    // 2 stays.
    for (int y = 0; y < h / 2; ++y)
        std::swap_ranges(rgba.begin() + y * row, rgba.begin() + (y + 1) * row, rgba.begin() + (h - 1 - y) * row);
    // Blending can leave any alpha in the framebuffer; setting each fourth byte to 255 makes the
    // picture opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

}  // namespace engine
