/*
 * Owns the depth texture and framebuffer of the sun's shadow and works out the light's
 * view-projection. Fit or FitAround sets the matrix; Begin and End then bracket the drawing of the
 * casters, with End relying on the framebuffer Begin saved. The matrix stays until the next fit,
 * so the colour pass can look up the texture with the same one the casters were drawn with.
 */
#include "engine/render/ShadowMap.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/FrameView.h"
#include "engine/render/GlFunctions.h"

namespace engine {

Expected<ShadowMap> ShadowMap::Create() {
    // Holds the GL names from here on, so the early return below frees them through the
    // destructor.
    ShadowMap map;
    gl::GenTextures(1, &map.texture_);
    gl::BindTexture(GL_TEXTURE_2D, map.texture_);
    // Compared in the shader, so plain nearest texels (depth is not filterable on GLES 3.0).
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::BindTexture(GL_TEXTURE_2D, 0);

    GLint previous = 0;
    gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gl::GenFramebuffers(1, &map.framebuffer_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, map.framebuffer_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture_, 0);
    const GLenum none = GL_NONE;
    // With no colour attachment, the draw and read buffers must be off, or desktop GL may call the
    // framebuffer incomplete.
    gl::DrawBuffers(1, &none);
    gl::ReadBuffer(GL_NONE);
    const GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    // Put back before the status is judged, so the caller's binding survives a failure too.
    gl::BindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) return Error{"the shadow map's depth framebuffer is incomplete (status " + std::to_string(status) + ")"};
    return map;
}

ShadowMap::ShadowMap(ShadowMap&& other) noexcept
    : texture_(other.texture_), framebuffer_(other.framebuffer_), lightViewProj_(other.lightViewProj_) {
    // The moved-from map must let go of the names, or its destructor would delete what this one
    // now owns.
    other.texture_ = other.framebuffer_ = 0;
}

ShadowMap::~ShadowMap() {
    if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
    if (texture_) gl::DeleteTextures(1, &texture_);
}

glm::vec3 ShadowMap::Focus(const FrameView& frame) {
    // Solves eye.y + t * forward.y = 0: from a height of 10 with forward.y at -0.5, t is 20. The
    // -0.05 limit avoids dividing by nearly zero and keeps t within 20 times the eye's height.
    if (frame.forward.y < -0.05f) return frame.eye + frame.forward * (-frame.eye.y / frame.forward.y);
    return frame.eye + frame.forward * 20.0f;
}

void ShadowMap::Fit(const FrameView& frame, const glm::vec3& towardLight) {
    // The camera sees more floor beyond its focus than before it: centre the square a little ahead.
    glm::vec3 ahead(frame.forward.x, 0.0f, frame.forward.z);
    const float length = glm::length(ahead);
    // A camera looking straight down has no direction along the floor, so the square is not
    // shifted; otherwise it moves by 40 * 0.05 = 2 units.
    ahead = length > 1e-4f ? ahead / length : glm::vec3(0.0f);
    const glm::vec3 centre = Focus(frame) + ahead * (kCoverage * 0.05f);

    // A fixed orientation looking down the light; only the square's place follows the camera.
    const glm::vec3 up = std::abs(towardLight.z) < 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    // The eye sits at the origin rather than at the camera, so the texel grid stays fixed in the
    // world while the light's direction does.
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), -towardLight, up);
    glm::vec3 c = glm::vec3(view * glm::vec4(centre, 1.0f));
    const float texel = kCoverage / float(kSize);
    // One texel is 40 / 1024, about 0.039 units; rounding the centre down to a multiple of it
    // keeps a still object on the same texels from frame to frame.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const float half = kCoverage * 0.5f;
    // The depth range reaches 60 units to either side of the centre, so casters between the floor
    // and the sun are kept.
    const glm::mat4 projection = glm::orthoLH_NO(c.x - half, c.x + half, c.y - half, c.y + half,
                                                 c.z - kDepthRange * 0.5f, c.z + kDepthRange * 0.5f);
    lightViewProj_ = projection * view;
}

void ShadowMap::FitAround(const glm::vec3& centre, float radius, const glm::vec3& towardLight) {
    const glm::vec3 up = std::abs(towardLight.z) < 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), -towardLight, up);
    const glm::vec3 c = glm::vec3(view * glm::vec4(centre, 1.0f));
    // Not rounded to texels as in Fit. The radius must be above zero, or the projection divides by
    // zero.
    const glm::mat4 projection =
        glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius, c.z + radius);
    lightViewProj_ = projection * view;
}

void ShadowMap::Begin() {
    gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::Viewport(0, 0, kSize, kSize);
    // glClear obeys the depth mask, so with writes off the old depths would stay.
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::End(const glm::ivec2& origin, const glm::ivec2& size) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer_));
    gl::Viewport(origin.x, origin.y, size.x, size.y);
}

}  // namespace engine
