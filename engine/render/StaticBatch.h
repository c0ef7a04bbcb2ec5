#pragma once
// The level boxes that do not move, baked into one vertex buffer in world space and drawn with
// one call. The scene walk hands every such box over each frame (Begin, Add..., Commit); the
// boxes are only baked again when that set differs from the last baked one: a mini level built
// or torn down, a collider enabled or disabled, a box moved. A running signature of what the
// walk handed over tells, so steady play never rebuilds and allocates nothing.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class BoxCollider;

class StaticBatch {
public:
    // Needs a current GL context; the vertex layout matches the scene shader's attributes.
    StaticBatch();
    ~StaticBatch();
    StaticBatch(const StaticBatch&) = delete;
    StaticBatch& operator=(const StaticBatch&) = delete;

    void Begin();
    // `model` places the unit cube as the box (the object's world matrix, the box's centre and
    // size); `grid` marks a floor that shows the faint cell grid on its top.
    // `floor` marks a box whose visible faces are the floor that pictures lying on the floor
    // may cover (Draw's stencil mark).
    void Add(const BoxCollider* box, const glm::mat4& model, const glm::vec3& side, const glm::vec3& top, bool grid,
             bool floor = false);
    // Bakes again when the boxes handed over since Begin differ from the baked ones. `upTo`: how
    // many boxes the batch may come to hold (boxes held back this frame included), so a bake
    // makes room for them all once and later ones take nothing from the heap.
    void Commit(size_t upTo = 0);

    // One draw of everything baked (nothing when empty); the scene shader or the depth shader
    // must be in use. Returns the draw calls made. With `markFloor`, the stencil test must be on:
    // the floor boxes are drawn first, writing stencil 1 where they show, the rest writing 0
    // (two calls).
    int Draw(bool markFloor = false) const;

    int boxCount() const { return int(boxes_.size()); }
    int rebuilds() const { return rebuilds_; }

private:
    struct Box {
        glm::mat4 model;
        glm::vec3 side, top;
        bool grid;
        bool floor;
    };
    void Bake(size_t upTo);

    std::vector<Box> boxes_;  // this frame's, kept between frames
    uint64_t signature_ = 0, bakedSignature_ = ~uint64_t(0);
    std::vector<float> vertices_;  // scratch for baking
    unsigned vao_ = 0, vbo_ = 0, identity_ = 0;
    size_t capacityBytes_ = 0;
    int vertexCount_ = 0;
    int floorVertexCount_ = 0;  // the first ones
    int rebuilds_ = 0;
};

}  // namespace engine
