#pragma once
// Coloured triangles gathered over a pass and drawn with one shader that reads, per vertex,
// either a sprite picture (from its atlas page, texture unit 0), a glyph (the font's coverage
// atlas, unit 1) or nothing (a plain colour). A new call starts only when the page or the glyph
// atlas changes, or the clip does, so a whole screen usually draws in one or two calls, in the
// order things were added (later ones on top). Colours are straight alpha and premultiplied
// here; the textures are premultiplied (see Texture), blended as such.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Expected.h"
#include "engine/render/Texture.h"

namespace engine {

struct SpriteRegion;

class QuadBatch {
public:
    static Expected<std::unique_ptr<QuadBatch>> Create(bool gles);
    ~QuadBatch();

    void Clear();
    // What follows is cut to this rectangle of the framebuffer (pixels, origin bottom left),
    // or not cut at all.
    void SetClip(const glm::ivec4& rect);  // x, y, width, height
    void ClearClip();
    // Corners counter-clockwise from the lower left. uv are across the picture: (0, 0) its top
    // left, (1, 1) its lower right, whatever part of its page it occupies.
    void Quad(const SpriteRegion& picture, const glm::vec3 corners[4], glm::vec2 uvMin, glm::vec2 uvMax,
              const glm::vec4& color);
    void Triangle(const SpriteRegion& picture, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                  glm::vec2 uvA, glm::vec2 uvB, glm::vec2 uvC, const glm::vec4& color);
    // A glyph's quad; uv are in the glyph atlas (v = 0 at its top).
    void Glyph(const Texture& glyphs, const glm::vec3 corners[4], glm::vec2 uvMin, glm::vec2 uvMax,
               const glm::vec4& color);

    // Draws everything added since Clear with `matrix`, blended, and unbinds what it bound.
    // Depth test and write are the caller's.
    void Draw(const glm::mat4& matrix, int& drawCalls);

    size_t vertexCount() const { return vertices_.size(); }
    size_t runCount() const { return runs_.size(); }

private:
    QuadBatch() = default;
    enum Mode { kPlain = 0, kPicture = 1, kGlyph = 2 };
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
        float mode;
    };
    // One draw call: the page and the glyph atlas it reads (0: none needed yet) and its clip.
    struct Run {
        unsigned picture, glyphs;
        int first, count;
        bool clipped;
        glm::ivec4 clip;
    };
    void Start(unsigned picture, unsigned glyphs);
    void Push(const glm::vec3& p, glm::vec2 uv, const glm::vec4& premultiplied, Mode mode);

    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int uMatrix_ = -1, uPictures_ = -1, uGlyphs_ = -1;
    Texture white_;  // bound where a run reads no texture of a kind, so no unit is left unbound
    size_t capacity_ = 0;  // vertices the buffer holds
    bool clipped_ = false;
    glm::ivec4 clip_{0};
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
};

}  // namespace engine
