/*
 * Gathers vertices in memory and draws them later with one shader and one streamed buffer. Quad
 * and Triangle premultiply the colour, let Start open a new run if the texture or clip changed,
 * and push their vertices into it; Draw uploads everything once and makes one call per run. Draw
 * leaves the content in place, so a new batch has to begin with Clear, which also drops the clip.
 * Creating, drawing and destroying need the GL context current.
 */
#include "engine/render/QuadBatch.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlFunctions.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
const char* kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";
const char* kFragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";
}  // namespace

Expected<std::unique_ptr<QuadBatch>> QuadBatch::Create(bool gles) {
    auto program = BuildShaderProgram("flat pictures", gles, kVertexBody, kFragmentBody);
    if (!program) return Error{program.error()};
    std::unique_ptr<QuadBatch> b(new QuadBatch());
    b->program_ = *program;
    b->uMatrix_ = gl::GetUniformLocation(b->program_, "uMatrix");
    b->uTexture_ = gl::GetUniformLocation(b->program_, "uTexture");
    gl::GenVertexArrays(1, &b->vao_);
    gl::GenBuffers(1, &b->vbo_);
    gl::BindVertexArray(b->vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, b->vbo_);
    // The vertex array records this layout and the buffer it reads, so Draw only has to bind it.
    // That stays valid when the buffer grows, since its name is kept and only its storage is
    // replaced. The numbers 0 to 2 match the locations in the vertex shader.
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    gl::BindVertexArray(0);
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);
    b->vertices_.reserve(6 * 256);
    b->runs_.reserve(64);
    return b;
}

QuadBatch::~QuadBatch() {
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (program_) gl::DeleteProgram(program_);
}

void QuadBatch::Clear() {
    // Clearing keeps the vectors' memory, so a later batch of similar size allocates nothing.
    vertices_.clear();
    runs_.clear();
    clipped_ = false;
}

void QuadBatch::SetClip(const glm::ivec4& rect) {
    clipped_ = true;
    clip_ = rect;
}

void QuadBatch::ClearClip() { clipped_ = false; }

void QuadBatch::Start(unsigned texture) {
    if (!runs_.empty()) {
        const Run& last = runs_.back();
        // Only the last run can be extended: textures A, B, A make three runs, as merging the two
        // As would change what lies on top. The rectangles are compared only while clipping is on,
        // so a stale one cannot split unclipped runs.
        if (last.texture == texture && last.clipped == clipped_ && (!clipped_ || last.clip == clip_)) return;
    }
    runs_.push_back({texture, int(vertices_.size()), 0, clipped_, clip_});
}

void QuadBatch::Push(const glm::vec3& p, glm::vec2 uv, const glm::vec4& premultiplied) {
    vertices_.push_back({p, uv, premultiplied});
    // Counts into the last run, so Start must have been called first.
    ++runs_.back().count;
}

void QuadBatch::Quad(const Texture& texture, const glm::vec3 c[4], glm::vec2 uvMin, glm::vec2 uvMax,
                     const glm::vec4& color) {
    // corners from the lower left: the lower edge takes v = uvMax.y (pictures' rows run down)
    const glm::vec2 uv[4] = {{uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
    // For example, (1, 0.5, 0) at alpha 0.5 becomes (0.5, 0.25, 0) with alpha 0.5.
    const glm::vec4 pm(glm::vec3(color) * color.a, color.a);
    Start(texture.id());
    for (int i : {0, 1, 2, 0, 2, 3}) Push(c[i], uv[i], pm);
}

void QuadBatch::Triangle(const Texture& texture, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                         glm::vec2 uvA, glm::vec2 uvB, glm::vec2 uvC, const glm::vec4& color) {
    const glm::vec4 pm(glm::vec3(color) * color.a, color.a);
    Start(texture.id());
    Push(a, uvA, pm);
    Push(b, uvB, pm);
    Push(c, uvC, pm);
}

void QuadBatch::Draw(const glm::mat4& matrix, int& drawCalls) {
    if (vertices_.empty()) return;
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizeiptr bytes = GLsizeiptr(vertices_.size() * sizeof(Vertex));
    if (vertices_.size() > capacity_) {
        // Sized by the vector's capacity, not its count, so the buffer is remade only when the
        // vector has grown: a first draw of 6 vertices already gets room for the 1536 reserved in
        // Create.
        capacity_ = vertices_.capacity();
        gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());

    gl::Enable(GL_BLEND);
    // The source is already multiplied by its alpha, so its factor is one; multiplying again would
    // darken soft edges.
    gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::Disable(GL_CULL_FACE);  // flat pictures show from both sides
    gl::UseProgram(program_);
    gl::UniformMatrix4fv(uMatrix_, 1, GL_FALSE, glm::value_ptr(matrix));
    gl::ActiveTexture(GL_TEXTURE0);
    gl::Uniform1i(uTexture_, 0);
    // The scissor test is taken to be off on entry: an unclipped first run does not switch it off.
    bool scissor = false;
    for (const Run& run : runs_) {
        if (run.clipped != scissor) {
            if (run.clipped) gl::Enable(GL_SCISSOR_TEST);
            else gl::Disable(GL_SCISSOR_TEST);
            scissor = run.clipped;
        }
        // GL rejects a negative width or height and would keep the previous rectangle; as 0 it
        // lets nothing through.
        if (run.clipped) gl::Scissor(run.clip.x, run.clip.y, std::max(run.clip.z, 0), std::max(run.clip.w, 0));
        gl::BindTexture(GL_TEXTURE_2D, run.texture);
        gl::DrawArrays(GL_TRIANGLES, run.first, run.count);
        ++drawCalls;
    }
    if (scissor) gl::Disable(GL_SCISSOR_TEST);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::UseProgram(0);
    gl::Disable(GL_BLEND);
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);
    gl::BindVertexArray(0);
}

}  // namespace engine
