/*
 * Generates the triangles of the unit shapes into one shared vertex array and notes which stretch
 * of it belongs to which shape. The builders only choose corners; PushFacet gives each triangle
 * its normal and winding, so they need not care about corner order. That works because it is told
 * a point inside the convex shape to face away from.
 */
#include "engine/render/ShapeMeshes.h"

#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>

#include "engine/render/MeshPart.h"

namespace engine {

// Corners run so that cross(c1 - c0, c2 - c0) points along the face's normal; code that uses the
// table directly gets outward winding without PushFacet's correction.
const CubeFace kCubeFaces[6] = {
    {{1, 0, 0}, {{0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}}},
    {{-1, 0, 0}, {{-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f}}},
    {{0, 1, 0}, {{-0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}}},
    {{0, -1, 0}, {{-0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}}},
    {{0, 0, 1}, {{-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}}},
    {{0, 0, -1}, {{0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}}},
};

namespace {
constexpr int kRoundSegments = 16;
constexpr int kSphereRings = 8;

void PushVertex(std::vector<float>& out, const glm::vec3& p, const glm::vec3& n) {
    out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}
// A flat-shaded triangle: one facet normal for its three corners, facing away from the shape's
// `centre` (all shapes here are convex).
void PushFacet(std::vector<float>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& centre = glm::vec3(0.0f)) {
    glm::vec3 n = glm::cross(b - a, c - a);
    // Drops triangles without area, whose normal could not be normalized. The sphere makes them at
    // its poles, where a whole ring shrinks to one point.
    if (glm::length(n) < 1e-8f) return;
    n = glm::normalize(n);
    // The triangle's middle, seen from the centre, must lie on the side the normal points to. If
    // not, swapping two corners turns the winding round, and the normal is flipped to match.
    if (glm::dot(n, (a + b + c) / 3.0f - centre) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    PushVertex(out, a, n);
    PushVertex(out, b, n);
    PushVertex(out, c, n);
}
void BuildBox(std::vector<float>& out) {
    for (const CubeFace& f : kCubeFaces) {
        PushFacet(out, f.corners[0], f.corners[1], f.corners[2]);
        PushFacet(out, f.corners[0], f.corners[2], f.corners[3]);
    }
}
void BuildCylinder(std::vector<float>& out) {
    for (int i = 0; i < kRoundSegments; ++i) {
        const float a0 = glm::two_pi<float>() * float(i) / kRoundSegments;
        const float a1 = glm::two_pi<float>() * float(i + 1) / kRoundSegments;
        // Two neighbouring points of the circle at mid height; adding or taking away `up` moves
        // them to the top or bottom rim.
        const glm::vec3 p0(0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)), p1(0.5f * std::cos(a1), 0, 0.5f * std::sin(a1));
        const glm::vec3 up(0, 0.5f, 0);
        // Two triangles for the side, then one slice of each cap. Both side triangles lie in one
        // plane and share a normal, so each of the 16 sides shows as a flat strip.
        PushFacet(out, p0 - up, p1 - up, p1 + up);
        PushFacet(out, p0 - up, p1 + up, p0 + up);
        PushFacet(out, up, p0 + up, p1 + up);
        PushFacet(out, -up, p1 - up, p0 - up);
    }
}
void BuildSphere(std::vector<float>& out) {
    auto at = [](int ring, int seg) {
        // Ring 0 is the top pole and ring 8 the bottom one; ring 4 is the equator, at the full
        // radius of 0.5.
        const float polar = glm::pi<float>() * float(ring) / kSphereRings;
        const float around = glm::two_pi<float>() * float(seg) / kRoundSegments;
        return 0.5f * glm::vec3(std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around));
    };
    for (int r = 0; r < kSphereRings; ++r)
        for (int s = 0; s < kRoundSegments; ++s) {
            // Each patch between two rings is split along the diagonal from (r, s) to (r + 1, s +
            // 1). At r = 0 the second triangle has two corners on the pole and is dropped.
            PushFacet(out, at(r, s), at(r + 1, s), at(r + 1, s + 1));
            PushFacet(out, at(r, s), at(r + 1, s + 1), at(r, s + 1));
        }
}
// Bottom and the high back (+z) face are full squares; the slope joins the bottom's -z edge to
// the top's +z edge; two right triangles close the sides.
void BuildWedge(std::vector<float>& out) {
    // The middle of the triangular cross-section: y is (-0.5 - 0.5 + 0.5) / 3 = -1/6. The origin
    // would not do, as it lies on the slope itself and the facing test there would come out as
    // zero.
    const glm::vec3 centre(0.0f, -1.0f / 6.0f, 1.0f / 6.0f);
    const glm::vec3 b0(-0.5f, -0.5f, -0.5f), b1(0.5f, -0.5f, -0.5f), b2(0.5f, -0.5f, 0.5f), b3(-0.5f, -0.5f, 0.5f);
    const glm::vec3 t2(0.5f, 0.5f, 0.5f), t3(-0.5f, 0.5f, 0.5f);
    PushFacet(out, b0, b1, b2, centre);  // bottom
    PushFacet(out, b0, b2, b3, centre);
    PushFacet(out, b3, b2, t2, centre);  // back
    PushFacet(out, b3, t2, t3, centre);
    PushFacet(out, b0, t3, t2, centre);  // slope
    PushFacet(out, b0, t2, b1, centre);
    PushFacet(out, b1, b2, t2, centre);  // +x side
    PushFacet(out, b0, t3, b3, centre);  // -x side
}
}  // namespace

ShapeMeshes ShapeMeshes::Build() {
    ShapeMeshes m;
    auto add = [&m](MeshShape shape, void (*build)(std::vector<float>&)) {
        // Counted in vertices, not floats: the box adds 12 triangles, 36 vertices or 216 floats,
        // so the cylinder starts at 216 / 6 = 36.
        const int first = int(m.vertices.size()) / kShapeVertexFloats;
        build(m.vertices);
        m.ranges[int(shape)] = {first, int(m.vertices.size()) / kShapeVertexFloats - first};
    };
    // Ranges are stored by the enum's value, so the order here only decides where each shape lies
    // in the array. A new shape also needs kShapeCount raised, or its range is written past the
    // end.
    add(MeshShape::Box, BuildBox);
    add(MeshShape::Cylinder, BuildCylinder);
    add(MeshShape::Sphere, BuildSphere);
    add(MeshShape::Wedge, BuildWedge);
    return m;
}

}  // namespace engine
