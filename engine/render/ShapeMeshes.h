#pragma once
// The unit shapes parts are drawn with, each filling the unit cube centred on the origin before
// the object's scale: box, cylinder (along y), sphere and wedge (a ramp: the slope rises from the
// bottom -z edge to the top +z edge). Flat-shaded: every triangle carries its facet normal.
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class MeshShape;

struct ShapeRange {
    int first = 0, count = 0;  // vertices in the shared buffer
};

// Vertices as position (3 floats) then normal (3 floats).
constexpr int kShapeVertexFloats = 6;
constexpr int kShapeCount = 4;  // the values of MeshShape

struct ShapeMeshes {
    std::vector<float> vertices;
    ShapeRange ranges[kShapeCount];  // by MeshShape

    static ShapeMeshes Build();
    const ShapeRange& of(MeshShape shape) const { return ranges[int(shape)]; }
};

// The unit cube's six faces, for baking boxes: corner i of face f is kCubeFaces[f].corners[i],
// two triangles (0,1,2) and (0,2,3).
struct CubeFace {
    glm::vec3 normal;
    glm::vec3 corners[4];
};
extern const CubeFace kCubeFaces[6];

}  // namespace engine
