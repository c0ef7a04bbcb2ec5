#pragma once
// Draws the world from the camera tagged "MainCamera" in the Render phase: level geometry (box
// colliders on the Ground, Wall, Cover and Slope layers, by their layer's colour; air walls
// stay invisible) and every object with a Material as a box of its lossy scale, or
// the MeshPart shape it names (its hit flash
// "_GitHitSW" whitens it, a Tint multiplies in). One
// directional light plus ambient, flat shading. Needs a current GL context (see Window).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Expected.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class BoxCollider;
enum class MeshShape;

class Renderer : public WorldSystem {
public:
    // Loads GL, compiles the shaders and registers with `world`; `gles` picks the shader header.
    static Expected<std::unique_ptr<Renderer>> Create(World& world, bool gles);
    ~Renderer() override;

    // The size of the framebuffer drawn into (drawable pixels).
    void SetViewport(glm::ivec2 size) { viewport_ = size; }
    glm::ivec2 viewport() const { return viewport_; }

    void Render(World& world) override;

    // What the last Render drew.
    int drawCalls() const { return drawCalls_; }

    // Reads the framebuffer back as RGBA rows from the top, alpha forced to 255.
    void ReadPixels(std::vector<uint8_t>& rgba) const;

    // The colours the renderer paints with, for checks on the picture.
    static glm::vec3 LayerColor(int layer, bool topFace);
    static glm::vec3 Shade(const glm::vec3& base, const glm::vec3& normal);
    static bool IsDrawnLayer(int layer);

private:
    explicit Renderer(World& world) : world_(world) {}
    void DrawObject(GameObject& object);
    void Draw(MeshShape shape, const glm::mat4& model, const glm::vec3& color, const glm::vec3& topColor);

    struct ShapeRange {
        int first = 0, count = 0;  // vertices in the shared buffer
    };

    World& world_;
    glm::ivec2 viewport_{1, 1};
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int uViewProj_ = -1, uModel_ = -1, uColor_ = -1, uTopColor_ = -1, uLightDir_ = -1, uAmbient_ = -1;
    int drawCalls_ = 0;
    ShapeRange shapes_[3];  // by MeshShape
    std::vector<BoxCollider*> boxes_;  // scratch, kept between frames
};

}  // namespace engine
