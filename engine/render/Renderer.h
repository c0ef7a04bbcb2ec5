#pragma once
// Draws a frame in the Render phase, in passes: the opaque world (SceneRenderer), transparent
// effects (EffectRenderer), flat pictures and texts in the world (WorldSpriteRenderer), then
// the interface (UiRenderer), which draws the models of ModelView elements in their rectangles
// with cameras of their own (ModelViewPass). The camera is the object tagged "MainCamera", with a 60-degree
// vertical field of view. Needs a current GL context (see Window).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Expected.h"
#include "engine/core/TaggedRef.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/FrameView.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class SceneRenderer;
class EffectRenderer;
class WorldSpriteRenderer;
class UiRenderer;
class ModelViewPass;

struct FlatAssets;

class Renderer : public WorldSystem {
public:
    int order() const override { return kRenderOrder; }
    // Loads GL, compiles the shaders, loads the font and registers with `world`; `gles` picks
    // the shader header. Sprites are read from the world's generated folder.
    static Expected<std::unique_ptr<Renderer>> Create(World& world, bool gles, const RenderSettings& settings = {});
    ~Renderer() override;

    // The size of the framebuffer drawn into (drawable pixels).
    void SetViewport(glm::ivec2 size) { viewport_ = size; }
    glm::ivec2 viewport() const { return viewport_; }

    void Render(World& world) override;

    // What the last Render drew.
    int drawCalls() const { return drawCalls_; }
    const FrameView& lastFrame() const { return frame_; }
    const SceneRenderer& scene() const { return *scene_; }  // the opaque world's pass

    // Low memory (the platform's AppLife::LowMemory, seen in the frame that follows it): after
    // that frame's drawing, the sprite atlas pages and the glyph page that nothing on screen
    // drew from are freed; what is asked for again later is loaded again. Returns the pages
    // freed. Called by Render itself; public for tests.
    size_t ReleaseUnusedPages();
    // The sprites and the font the flat passes share.
    const FlatAssets& flatAssets() const { return *flat_; }

    // Reads the framebuffer back as RGBA rows from the top, alpha forced to 255.
    void ReadPixels(std::vector<uint8_t>& rgba) const;

    // The colours the renderer paints the scene with, for checks on the picture.
    static glm::vec3 LayerColor(int layer, bool topFace);
    static glm::vec3 Shade(const glm::vec3& base, const glm::vec3& normal);
    static bool IsDrawnLayer(int layer);

    static constexpr float kFieldOfViewDegrees = 60.0f;

private:
    explicit Renderer(World& world);

    World& world_;
    TaggedRef camera_;  // the main camera
    glm::ivec2 viewport_{1, 1};
    int drawCalls_ = 0;
    FrameView frame_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<EffectRenderer> effects_;
    std::unique_ptr<WorldSpriteRenderer> sprites_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<ModelViewPass> modelViews_;
    std::shared_ptr<FlatAssets> flat_;
};

}  // namespace engine
