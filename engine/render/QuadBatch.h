#pragma once
// Textured, coloured triangles gathered over a pass and drawn with one call per run of the
// same texture, in the order they were added (later ones on top). Colours are straight alpha
// and premultiplied here; the textures are premultiplied (see Texture), blended as such.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Expected.h"

namespace engine {

class Texture;

class QuadBatch {
public:
    static Expected<std::unique_ptr<QuadBatch>> Create(bool gles);
    ~QuadBatch();

    void Clear();
    // What follows is cut to this rectangle of the framebuffer (pixels, origin bottom left),
    // or not cut at all.
    void SetClip(const glm::ivec4& rect);  // x, y, width, height
    void ClearClip();
    // Corners counter-clockwise from the lower left; uv (0, 0) is the texture's top left.
    void Quad(const Texture& texture, const glm::vec3 corners[4], glm::vec2 uvMin, glm::vec2 uvMax,
              const glm::vec4& color);
    void Triangle(const Texture& texture, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                  glm::vec2 uvA, glm::vec2 uvB, glm::vec2 uvC, const glm::vec4& color);

    // Draws everything added since Clear with `matrix`, blended, and unbinds what it bound.
    // Depth test and write are the caller's.
    void Draw(const glm::mat4& matrix, int& drawCalls);

    size_t vertexCount() const { return vertices_.size(); }

private:
    QuadBatch() = default;
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Run {
        unsigned texture;
        int first, count;
        bool clipped;
        glm::ivec4 clip;
    };
    void Start(unsigned texture);
    void Push(const glm::vec3& p, glm::vec2 uv, const glm::vec4& premultiplied);

    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int uMatrix_ = -1, uTexture_ = -1;
    size_t capacity_ = 0;  // vertices the buffer holds
    bool clipped_ = false;
    glm::ivec4 clip_{0};
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
};

}  // namespace engine
