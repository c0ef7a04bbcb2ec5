#pragma once
// The opaque world: level geometry (box colliders on the Ground, Wall, Cover and Slope layers,
// by their layer's colour; air walls stay invisible) and every object with a Material as a box
// of its lossy scale, or the MeshPart shape it names (its hit flash "_GitHitSW" whitens it, a
// Tint multiplies in). One directional light plus ambient, flat shading.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Expected.h"

namespace engine {

class BoxCollider;
class GameObject;
class World;
struct FrameView;
enum class MeshShape;

class SceneRenderer {
public:
    static Expected<std::unique_ptr<SceneRenderer>> Create(bool gles);
    ~SceneRenderer();

    // Draws with depth test and depth writes on; adds its draw calls to `drawCalls`.
    void Draw(World& world, const FrameView& frame, int& drawCalls);

    // The colours the scene is painted with, for checks on the picture.
    static glm::vec3 LayerColor(int layer, bool topFace);
    static glm::vec3 Shade(const glm::vec3& base, const glm::vec3& normal);
    static bool IsDrawnLayer(int layer);

private:
    SceneRenderer() = default;
    void DrawObject(GameObject& object);
    void Draw(MeshShape shape, const glm::mat4& model, const glm::vec3& color, const glm::vec3& topColor);

    struct ShapeRange {
        int first = 0, count = 0;  // vertices in the shared buffer
    };

    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int uViewProj_ = -1, uModel_ = -1, uColor_ = -1, uTopColor_ = -1, uLightDir_ = -1, uAmbient_ = -1;
    int* drawCalls_ = nullptr;  // the frame's counter while Draw runs
    ShapeRange shapes_[3];      // by MeshShape
    std::vector<BoxCollider*> boxes_;  // scratch, kept between frames
};

}  // namespace engine
