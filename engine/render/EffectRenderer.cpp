/*
 * Draws the triangle lists of an EffectBatch with one shader, one vertex array and one streaming
 * buffer. Create compiles the shader and fixes the vertex layout; Draw rebuilds the batch, has
 * Upload copy both groups into the buffer, and issues up to two draws that differ in blend
 * function and vertex range. All of it, the destructor included, needs the GL context to be
 * current.
 */
#include "engine/render/EffectRenderer.h"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/FrameView.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

namespace {
// Locations 0, 1 and 2 are repeated as plain numbers in Create, which ties them to the fields of
// EffectVertex.
const char* kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aCorner;
uniform mat4 uViewProj;
out vec4 vColor;
out vec3 vCorner;
void main() {
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";
// No texture: a particle is a round spot, bright in the middle and fading to nothing at its
// rim; a ribbon is solid across most of its width with soft edges.
const char* kFragmentBody = R"(
in vec4 vColor;
in vec3 vCorner;
out vec4 fragColor;
void main() {
    float fade;
    if (vCorner.z > 0.5) {
        float d = length(vCorner.xy);
        fade = 1.0 - smoothstep(0.2, 1.0, d);
    } else {
        fade = 1.0 - smoothstep(0.6, 1.0, abs(vCorner.y));
    }
    float a = vColor.a * fade;
    if (a <= 0.004) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";
constexpr size_t kInitialVertices = 6 * 2048;
}  // namespace

Expected<std::unique_ptr<EffectRenderer>> EffectRenderer::Create(bool gles) {
    auto program = BuildShaderProgram("effects", gles, kVertexBody, kFragmentBody);
    if (!program) return Error{program.error()};
    std::unique_ptr<EffectRenderer> r(new EffectRenderer());
    r->program_ = *program;
    r->uViewProj_ = gl::GetUniformLocation(r->program_, "uViewProj");

    gl::GenVertexArrays(1, &r->vao_);
    gl::BindVertexArray(r->vao_);
    gl::GenBuffers(1, &r->vbo_);
    // The buffer must be bound before the VertexAttribPointer calls, which record it in the vertex
    // array. Upload later replaces the storage under the same name, so these pointers stay valid.
    gl::BindBuffer(GL_ARRAY_BUFFER, r->vbo_);
    r->bufferVertices_ = kInitialVertices;
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(r->bufferVertices_ * sizeof(EffectVertex)), nullptr, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(EffectVertex);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, color)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, corner)));
    gl::BindVertexArray(0);
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);
    return r;
}

EffectRenderer::~EffectRenderer() {
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (program_) gl::DeleteProgram(program_);
}

// Both groups in one buffer, the alpha group first. The buffer is given fresh storage each
// frame so the driver never waits for last frame's draws to finish reading it.
void EffectRenderer::Upload() {
    // Works on whichever buffer is bound, so Draw binds vbo_ first. Capacity doubles until it fits
    // and does not shrink: 30000 vertices take 12288 to 24576 and then 49152. The doubling needs a
    // non-zero start, which Create provides.
    const size_t alpha = batch_.alpha().size(), additive = batch_.additive().size();
    const size_t total = alpha + additive;
    while (bufferVertices_ < total) bufferVertices_ *= 2;
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(bufferVertices_ * sizeof(EffectVertex)), nullptr, GL_STREAM_DRAW);
    if (alpha) gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(alpha * sizeof(EffectVertex)), batch_.alpha().data());
    if (additive)
        gl::BufferSubData(GL_ARRAY_BUFFER, GLintptr(alpha * sizeof(EffectVertex)),
                          GLsizeiptr(additive * sizeof(EffectVertex)), batch_.additive().data());
}

void EffectRenderer::Draw(World& world, const FrameView& frame, int& drawCalls) {
    batch_.Build(world, frame);
    const GLsizei alpha = GLsizei(batch_.alpha().size()), additive = GLsizei(batch_.additive().size());
    // With nothing to draw, GL state is left untouched.
    if (alpha == 0 && additive == 0) return;

    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    Upload();
    gl::UseProgram(program_);
    gl::UniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    // Effects are hidden by opaque things in front of them but must not hide one another, so depth
    // is tested and not written.
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_BLEND);
    if (alpha) {
        // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
        // 0.75, where GL_SRC_ALPHA would give 0.5.
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::DrawArrays(GL_TRIANGLES, 0, alpha);
        ++drawCalls;
    }
    if (additive) {
        // Adds colour scaled by alpha and leaves the target's own alpha as it was.
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        // The additive group begins right after the alpha group, so its first vertex is the alpha
        // count.
        gl::DrawArrays(GL_TRIANGLES, alpha, additive);
        ++drawCalls;
    }
    gl::Disable(GL_BLEND);
    gl::BlendFunc(GL_ONE, GL_ZERO);
    // A depth clear obeys this mask too, so leaving it off would stop the next clear from working.
    gl::DepthMask(GL_TRUE);
    gl::UseProgram(0);
    gl::BindVertexArray(0);
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace engine
