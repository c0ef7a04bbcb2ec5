// The walkable grid of a mesh: every grid point on the floor, each once, none on cover or within
// the radius kept from walls and edges, points on a platform at the platform's height, and
// one point for each floor where a deck spans a floor below it.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "unit/navigation/NavLevels.h"

using engine::NavMesh;
using namespace navtest;

namespace {

using Points = std::set<std::tuple<float, float>>;

// The whole-number points of x0..x1 by z0..z1, seen from above.
Points Square(int x0, int x1, int z0, int z1) {
    Points out;
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) out.emplace(float(x), float(z));
    return out;
}

TEST(NavMeshGridPoints, CoverTheFloorOnceKeepingClearOfCoverAndEdges) {
    // A 10 x 6 floor with a 2 x 2 crate in it; apart from it a platform 1.5 up; further on a
    // deck 3 up over a floor of its own size.
    const engine::NavBox crate = Block(4, 2, 6, 4, 1.0f);
    const engine::NavBox platform = Platform(13, 0, 17, 4, 1.5f);
    auto built = NavMesh::Build(
        std::vector{Floor(0, 0, 10, 6), crate, platform, Floor(20, 0, 24, 4), Floor(20, 0, 24, 4, 3.0f)});
    ASSERT_TRUE(built.ok()) << built.error();
    const NavMesh& mesh = **built;

    std::vector<glm::vec3> points;
    mesh.GridPoints(1.0f, points);
    Points floor, raised, under, deck;
    for (const glm::vec3& p : points) {
        if (p.x > 19) {
            EXPECT_TRUE((p.y == 0 ? under : deck).emplace(p.x, p.z).second) << "twice: " << p.x << ", " << p.z;
            EXPECT_TRUE(p.y == 0 || p.y == 3.0f) << p.y;
        } else if (p.x < 11) {
            EXPECT_FLOAT_EQ(p.y, 0.0f) << p.x << ", " << p.z;
            EXPECT_TRUE(floor.emplace(p.x, p.z).second) << "twice: " << p.x << ", " << p.z;
        } else {
            EXPECT_FLOAT_EQ(p.y, 1.5f) << p.x << ", " << p.z;
            EXPECT_TRUE(raised.emplace(p.x, p.z).second) << "twice: " << p.x << ", " << p.z;
        }
    }
    // The radius of 0.4 kept from the floor's edges leaves x 1..9, z 1..5; the crate and the
    // radius round it take x 4..6, z 2..4.
    Points expected = Square(1, 9, 1, 5);
    for (const auto& p : Square(4, 6, 2, 4)) expected.erase(p);
    EXPECT_EQ(floor, expected);
    EXPECT_EQ(raised, Square(14, 16, 1, 3));
    EXPECT_EQ(under, Square(21, 23, 1, 3));
    EXPECT_EQ(deck, Square(21, 23, 1, 3));

    // At the mesh's own cell size many points lie on the edges between polygons: still once each.
    std::vector<glm::vec3> fine;
    mesh.GridPoints(0.2f, fine);
    EXPECT_GT(fine.size(), 20 * points.size());
    std::set<std::tuple<float, float, float>> unique;
    for (const glm::vec3& p : fine) EXPECT_TRUE(unique.emplace(p.x, p.y, p.z).second) << p.x << ", " << p.z;
    // A spacing that is not positive finds nothing.
    mesh.GridPoints(0.0f, fine);
    EXPECT_TRUE(fine.empty());
}

}  // namespace
