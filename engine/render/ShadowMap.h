#pragma once
// The sun's shadow: a depth texture seen from the one directional light, covering a square of
// the floor around where the camera looks. The square moves in whole texels of the map, so
// shadows stand still while the camera follows the soldier.
#include <glm/glm.hpp>

#include "engine/core/Expected.h"

namespace engine {

struct FrameView;

class ShadowMap {
public:
    static constexpr int kSize = 1024;            // texels along each side
    static constexpr float kCoverage = 40.0f;     // world units along each side
    static constexpr float kDepthRange = 120.0f;  // along the light, around the focus

    // Needs a current GL context; fails when the driver refuses a depth-only framebuffer.
    static Expected<ShadowMap> Create();
    ShadowMap(ShadowMap&& other) noexcept;
    ShadowMap& operator=(ShadowMap&&) = delete;
    ~ShadowMap();

    // Where the camera's view meets the floor (y = 0), or a point ahead of it when it looks up.
    static glm::vec3 Focus(const FrameView& frame);
    // The light's view-projection for this frame; `towardLight` points at the sun.
    void Fit(const FrameView& frame, const glm::vec3& towardLight);
    // Around a sphere instead (a model shown on its own): the whole map covers it.
    void FitAround(const glm::vec3& centre, float radius, const glm::vec3& towardLight);
    const glm::mat4& lightViewProj() const { return lightViewProj_; }

    // Binds the depth target and clears it; End puts the framebuffer back and the viewport at
    // `origin` + `size`.
    void Begin();
    void End(const glm::ivec2& origin, const glm::ivec2& size);

    unsigned texture() const { return texture_; }

private:
    ShadowMap() = default;

    unsigned texture_ = 0, framebuffer_ = 0;
    int previousFramebuffer_ = 0;
    glm::mat4 lightViewProj_{1.0f};
};

}  // namespace engine
