/*
 * Turns a frame's list of boxes into world-space triangles and draws them from one vertex array.
 * Begin, Add and Commit run in that order: Add records a box and advances a running hash, and
 * Commit compares that hash with the one kept from the last bake. A difference leads to Bake,
 * which puts floor tops at the front of the buffer. Draw relies on that split to give the two
 * ranges different stencil values.
 */
#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <cstring>

#include "engine/render/GlFunctions.h"
#include "engine/render/SceneAttributes.h"
#include "engine/render/ShapeMeshes.h"

namespace engine {

namespace {
// Position, normal, colour (rgba), grid weight.
constexpr int kFloats = 11;
// Six faces of two triangles with three corners each, written out in full because there is no
// index buffer.
constexpr int kVerticesPerBox = 36;

// FNV-1a over the 32-bit words of a value: cheap, and any moved, added, removed or toggled box
// changes it.
void Mix(uint64_t& h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i + 4 <= size; i += 4) {
        uint32_t word;
        std::memcpy(&word, p + i, 4);
        h ^= word;
        h *= 1099511628211ull;
    }
}
}  // namespace

// An attribute pointer remembers the buffer bound when it is set, so vbo_ has to be bound for the
// per-vertex attributes and identity_ for the matrix. vbo_ gets no storage here; the first Bake
// that has vertices allocates it.
StaticBatch::StaticBatch() {
    gl::GenVertexArrays(1, &vao_);
    gl::BindVertexArray(vao_);
    gl::GenBuffers(1, &vbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = kFloats * sizeof(float);
    // Turns a count of floats into a byte offset: the colour at float 6 starts at byte 24 of each
    // 44-byte vertex.
    auto at = [](int floats) { return reinterpret_cast<void*>(size_t(floats) * sizeof(float)); };
    gl::EnableVertexAttribArray(SceneAttribute::Position);
    gl::VertexAttribPointer(SceneAttribute::Position, 3, GL_FLOAT, GL_FALSE, stride, at(0));
    gl::EnableVertexAttribArray(SceneAttribute::Normal);
    gl::VertexAttribPointer(SceneAttribute::Normal, 3, GL_FLOAT, GL_FALSE, stride, at(3));
    gl::EnableVertexAttribArray(SceneAttribute::Color);
    gl::VertexAttribPointer(SceneAttribute::Color, 4, GL_FLOAT, GL_FALSE, stride, at(6));
    // Baked faces carry their own colour, so the top colour is the same one.
    gl::EnableVertexAttribArray(SceneAttribute::TopColor);
    gl::VertexAttribPointer(SceneAttribute::TopColor, 3, GL_FLOAT, GL_FALSE, stride, at(6));
    gl::EnableVertexAttribArray(SceneAttribute::Grid);
    gl::VertexAttribPointer(SceneAttribute::Grid, 1, GL_FLOAT, GL_FALSE, stride, at(10));

    // Positions are already in the world: one instance whose model matrix is the identity.
    gl::GenBuffers(1, &identity_);
    gl::BindBuffer(GL_ARRAY_BUFFER, identity_);
    const glm::mat4 identity(1.0f);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof identity, &identity, GL_STATIC_DRAW);
    // A mat4 attribute takes four consecutive locations, one per column, column c starting at byte
    // 16 * c. The divisor of 1 makes it advance per instance, which is why Draw uses instanced
    // calls with a count of one.
    for (int c = 0; c < 4; ++c) {
        gl::EnableVertexAttribArray(SceneAttribute::Model + c);
        gl::VertexAttribPointer(SceneAttribute::Model + c, 4, GL_FLOAT, GL_FALSE, sizeof identity, at(4 * c));
        gl::VertexAttribDivisor(SceneAttribute::Model + c, 1);
    }
    gl::BindVertexArray(0);
    boxes_.reserve(256);
}

StaticBatch::~StaticBatch() {
    gl::DeleteBuffers(1, &identity_);
    gl::DeleteBuffers(1, &vbo_);
    gl::DeleteVertexArrays(1, &vao_);
}

// Restarts the hash from the same seed, so the same boxes added in the same order end at the same
// value. Another order gives another hash and a new bake.
void StaticBatch::Begin() {
    boxes_.clear();
    signature_ = 14695981039346656037ull;
}

void StaticBatch::Add(const BoxCollider* box, const glm::mat4& model, const glm::vec3& side, const glm::vec3& top, bool grid,
                      bool floor) {
    boxes_.push_back({model, side, top, grid, floor});
    Mix(signature_, &floor, sizeof floor);
    Mix(signature_, &box, sizeof box);
    Mix(signature_, &model, sizeof model);
    Mix(signature_, &side, sizeof side);
    Mix(signature_, &top, sizeof top);
}

// Call once per Begin: the count is mixed into the running hash, so a second call would change it
// and bake again.
void StaticBatch::Commit(size_t upTo) {
    const uint64_t count = boxes_.size();
    Mix(signature_, &count, sizeof count);
    if (signature_ == bakedSignature_) return;
    bakedSignature_ = signature_;
    Bake(std::max(upTo, boxes_.size()));
}

void StaticBatch::Bake(size_t upTo) {
    ++rebuilds_;
    vertices_.clear();
    vertices_.reserve(upTo * kVerticesPerBox * kFloats);
    // The floor's tops first, so that they are drawn on their own when marking the floor; its
    // sides go with the rest (a ring beyond a platform's edge must not show on its side).
    floorVertexCount_ = 0;
    // Each face passes the test below in exactly one of the two passes: floor tops in pass 0,
    // everything else in pass 1.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Box& box : boxes_) {
            // The inverse transpose keeps normals perpendicular to their faces when a box is
            // scaled unevenly.
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(box.model)));
            for (const CubeFace& face : kCubeFaces) {
                const glm::vec3 n = glm::normalize(normalMatrix * face.normal);
                // A top is a face tilted less than 60 degrees from straight up, so a box rolled by
                // 45 degrees has two (n.y is about 0.71 on both).
                const bool isTop = n.y > 0.5f;
                if ((box.floor && isTop) != (pass == 0)) continue;
                const glm::vec3 color = isTop ? box.top : box.side;
                const float grid = isTop && box.grid ? 1.0f : 0.0f;
                for (int corner : {0, 1, 2, 0, 2, 3}) {
                    const glm::vec3 p = glm::vec3(box.model * glm::vec4(face.corners[corner], 1.0f));
                    vertices_.insert(vertices_.end(), {p.x, p.y, p.z, n.x, n.y, n.z, color.r, color.g, color.b, 1.0f, grid});
                }
            }
        }
        if (pass == 0) floorVertexCount_ = int(vertices_.size() / kFloats);
    }
    vertexCount_ = int(vertices_.size() / kFloats);
    const size_t bytes = vertices_.size() * sizeof(float);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Storage grows only when the data no longer fits. A box takes 36 * 11 * 4 = 1584 bytes, so
    // with upTo at 100 the buffer gets 158400 bytes and later bakes of up to 100 boxes just
    // overwrite its start.
    if (bytes > capacityBytes_) {
        capacityBytes_ = std::max(bytes, upTo * kVerticesPerBox * kFloats * sizeof(float));
        gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacityBytes_), nullptr, GL_STATIC_DRAW);
        gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
    } else if (bytes > 0) {
        gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
    }
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);
}

// Leaves the vertex array bound and, with markFloor, the stencil function changed for the caller
// to reset.
int StaticBatch::Draw(bool markFloor) const {
    if (vertexCount_ == 0) return 0;
    gl::BindVertexArray(vao_);
    if (!markFloor) {
        gl::DrawArraysInstanced(GL_TRIANGLES, 0, vertexCount_, 1);
        return 1;
    }
    int calls = 0;
    if (floorVertexCount_ > 0) {
        gl::StencilFunc(GL_ALWAYS, 1, 0xFF);
        gl::DrawArraysInstanced(GL_TRIANGLES, 0, floorVertexCount_, 1);
        ++calls;
    }
    // With reference 0, a wall drawn in front of a floor top clears the mark there, provided the
    // caller's stencil operation replaces on a depth pass.
    gl::StencilFunc(GL_ALWAYS, 0, 0xFF);
    if (vertexCount_ > floorVertexCount_) {
        gl::DrawArraysInstanced(GL_TRIANGLES, floorVertexCount_, vertexCount_ - floorVertexCount_, 1);
        ++calls;
    }
    return calls;
}

}  // namespace engine
