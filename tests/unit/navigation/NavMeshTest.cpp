// The navmesh built from a level's boxes: ways around walls, up ramps and not over cover, rooms
// that cannot be entered, heights of the surface, and the errors of a bad build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "unit/navigation/NavLevels.h"

using engine::NavBox;
using engine::NavBuildSettings;
using engine::NavMesh;
using namespace navtest;

namespace {

// A failed build is recorded without stopping the test, because a function that returns a value
// cannot use the ASSERT macros. The caller gets null and has to check it with ASSERT_TRUE before
// using the mesh.
std::unique_ptr<NavMesh> BuildOrFail(const std::vector<NavBox>& boxes,
                                     const NavBuildSettings& settings = {}) {
    auto mesh = NavMesh::Build(boxes, settings);
    EXPECT_TRUE(mesh.ok()) << (mesh.ok() ? "" : mesh.error());
    return mesh.ok() ? std::move(mesh.value()) : nullptr;
}

TEST(NavMesh, PathGoesThroughTheGapInAWall) {
    // A room split by a wall along z = 0 with a 2-unit gap in the middle.
    const NavBox left = Block(-6, -0.5f, -1, 0.5f), right = Block(1, -0.5f, 6, 0.5f);
    auto mesh = BuildOrFail({Floor(-6, -6, 6, 6), left, right});
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->polygonCount(), 0);

    const glm::vec3 from(-4, 0, -4), to(-4, 0, 4);
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(mesh->FindPath(from, to, corners));
    // The start, the end and at least one bend at the gap.
    ASSERT_GE(corners.size(), 3u) << "a straight line would cross the wall";
    EXPECT_NEAR(glm::distance(corners.front(), from), 0, 0.05f);
    EXPECT_NEAR(glm::distance(corners.back(), to), 0, 0.05f);
    // The straight line is 8 long. Even a path touching the wall's corners at x -1 takes about 4.6
    // + 1 + 4.6 = 10.2, so a bound of 9 tells a detour from a cut through the wall.
    EXPECT_GT(Length(corners), glm::distance(from, to) + 1.0f);
    // The length asked for directly has to agree with the one added up from the corners.
    EXPECT_NEAR(mesh->PathLength(from, to), Length(corners), 1e-4f);

    // Starts false, so a walk with no point near z = 0 fails as well.
    bool crossedInTheGap = false;
    // The points along the way are checked, not just the corners: a leg between two good corners
    // could still cut through a wall.
    for (const glm::vec3& p : Walk(corners)) {
        EXPECT_FALSE(OnFootprint(left, p, 0.1f) || OnFootprint(right, p, 0.1f))
            << "at " << p.x << ", " << p.z;
        if (std::abs(p.z) < 0.05f) crossedInTheGap = std::abs(p.x) < 1.0f;
    }
    EXPECT_TRUE(crossedInTheGap);
}

TEST(NavMesh, RaisedPlatformIsReachedOnlyByAWalkableRamp) {
    // Platform top 1.5 over z in [5, 11]; the ramp comes up to its south edge.
    const NavBox floor = Floor(-10, -10, 10, 20), platform = Platform(-3, 5, 3, 11, 1.5f);
    // Both points are at x 0 and 8 apart in z, with the platform's north edge between them and the
    // ramp on the far side.
    const glm::vec3 below(0, 0, 16), onTop(0, 1.5f, 8);
    struct Case {
        const char* name;
        float rampDegrees;  // 0: no ramp
        bool reachable;
    };
    for (const Case& c : {Case{"no ramp", 0, false}, Case{"20 degree ramp", 20, true},
                          Case{"60 degree ramp", 60, false}}) {
        SCOPED_TRACE(c.name);
        std::vector<NavBox> boxes{floor, platform};
        // The ramp is worked out even when there is none, with 20 standing in for 0, since a slope
        // of 0 degrees never rises to 1.5. Its box joins the level only in the cases that have a
        // ramp.
        const Ramp ramp = RampUpTo(0, 5, 1.5f, c.rampDegrees > 0 ? c.rampDegrees : 20, 2);
        if (c.rampDegrees > 0) boxes.push_back(ramp.Box());
        auto mesh = BuildOrFail(boxes);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->IsReachable(below, onTop), c.reachable);
        // Asked both ways, because a mesh that allowed drops would let the agent down while still
        // refusing the way up.
        EXPECT_EQ(mesh->IsReachable(onTop, below), c.reachable)
            << "no way down off the edge either";
        // The refused cases end here; the checks below need a path.
        if (!c.reachable) continue;

        std::vector<glm::vec3> corners;
        ASSERT_TRUE(mesh->FindPath(below, onTop, corners));
        // Round the platform to the ramp's foot at the south, then up: far longer than 8.
        EXPECT_GT(Length(corners), 15.0f);
        bool usedRamp = false;
        for (const glm::vec3& p : Walk(corners)) {
            // Half a unit is left out at each end, so that merely passing the foot or the top does
            // not count as using the ramp.
            const bool overRamp =
                std::abs(p.x) < 1.0f && p.z > ramp.z0 + 0.5f && p.z < ramp.z1() - 0.5f;
            usedRamp = usedRamp || overRamp;
            // Points up to 0.3 high are let through, which leaves room for the ramp's low end;
            // above that a point must be in line with the ramp or on the platform.
            if (p.y > 0.3f) {
                EXPECT_TRUE(std::abs(p.x) < 1.0f || OnFootprint(platform, p))
                    << "raised at " << p.x << ", " << p.z;
            }
        }
        EXPECT_TRUE(usedRamp);
    }
}

TEST(NavMesh, NothingWalksOverCoverHoweverLow) {
    struct Case {
        const char* name;
        float height;
        float yawDegrees;
    };
    // The low heights matter most: the agent could step onto them if they were floor, so only
    // their being cover keeps the path off.
    for (const Case& c :
         {Case{"under the climb height", 0.2f, 0}, Case{"just under the climb height", 0.35f, 0},
          Case{"waist high", 1.0f, 0}, Case{"tall", 2.0f, 0}, Case{"low and turned", 0.3f, 45}}) {
        SCOPED_TRACE(c.name);
        NavBox cover = Block(-1, -1, 1, 1, c.height);
        // The box turns about its own centre, so at 45 degrees its corners point along x and z and
        // reach about 1.41 instead of 1.
        cover.rotation = glm::angleAxis(glm::radians(c.yawDegrees), glm::vec3(0, 1, 0));
        auto mesh = BuildOrFail({Floor(-6, -6, 6, 6), cover});
        ASSERT_TRUE(mesh);

        glm::vec3 onMesh;
        // The floor beside the cover starts at least 1 away from this point, so a search of 0.5
        // can find nothing but the top itself.
        EXPECT_FALSE(mesh->SamplePosition({0, c.height, 0}, 0.5f, onMesh))
            << "the top of the cover is no floor";
        std::vector<glm::vec3> corners;
        ASSERT_TRUE(mesh->FindPath({-4, 0, 0}, {4, 0, 0}, corners));
        // Straight across is 8. Touching the corners of the unturned box already takes 2 * 3.16 +
        // 2 = 8.32, and passing the tip of the turned one about 8.49, so both clear the bound.
        EXPECT_GT(Length(corners), 8.2f) << "the way goes round";
        for (const glm::vec3& p : Walk(corners))
            EXPECT_FALSE(OnFootprint(cover, p)) << "at " << p.x << ", " << p.z;
    }
}

TEST(NavMesh, LowWalkableStepIsClimbedStraightOver) {
    // The same low box as walkable ground is a step, not cover.
    NavBox step = Block(-1, -1, 1, 1, 0.3f);
    // The area alone makes the difference between this box and the cover of the test above.
    step.area = engine::NavArea::Walkable;
    auto mesh = BuildOrFail({Floor(-6, -6, 6, 6), step});
    ASSERT_TRUE(mesh);
    // Going round would take at least 8.32, so a tolerance of 0.1 proves that the path runs over
    // the step.
    EXPECT_NEAR(mesh->PathLength({-4, 0, 0}, {4, 0, 0}), 8.0f, 0.1f);
    glm::vec3 onMesh;
    ASSERT_TRUE(mesh->SamplePosition({0, 0.3f, 0}, 0.2f, onMesh));
    EXPECT_NEAR(onMesh.y, 0.3f, 1e-3f);
}

TEST(NavMesh, EnclosedRoomIsUnreachable) {
    // Walls all round x, z in [-3, 3] in the middle of a large floor.
    auto mesh = BuildOrFail({Floor(-10, -10, 10, 10), Block(-4, -4, 4, -3), Block(-4, 3, 4, 4),
                             Block(-4, -3, -3, 3), Block(3, -3, 4, 3)});
    ASSERT_TRUE(mesh);
    const glm::vec3 outside(8, 0, 8), inside(0, 0, 0), alsoInside(2, 0, -2);
    std::vector<glm::vec3> corners;
    EXPECT_FALSE(mesh->FindPath(outside, inside, corners));
    EXPECT_TRUE(corners.empty());
    EXPECT_FALSE(mesh->IsReachable(outside, inside));
    EXPECT_FALSE(mesh->IsReachable(inside, outside));
    // -1 stands for no path, a value that no real length can take.
    EXPECT_EQ(mesh->PathLength(outside, inside), -1.0f);
    // Shows that the room has mesh of its own, so the refusals above come from the walls and not
    // from missing floor.
    EXPECT_TRUE(mesh->IsReachable(inside, alsoInside)) << "the room itself is floor";
}

TEST(NavMesh, ReachableMeansThePathEndsNearTheTarget) {
    const NavBox wall =
        Block(-6, -0.5f, 6, 0.5f);  // a thick wall right across; the target inside it
    auto mesh = BuildOrFail({Floor(-6, -6, 6, 6), wall});
    ASSERT_TRUE(mesh);
    // The wall fills z -0.5 to 0.5, so the south face is 0.3 away and the north face 0.7.
    const glm::vec3 inWall(0, 0, -0.2f);  // nearer the south side
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(mesh->FindPath({0, 0, -4}, inWall, corners))
        << "the target snaps to the wall's foot";
    // The mesh stops the agent's radius of 0.4 short of the face at -0.5, which gives -0.9; the
    // tolerance allows for rounding to cells.
    EXPECT_NEAR(corners.back().z, -0.9f, 0.15f);
    // The path ends about 0.7 from the target, from -0.9 to -0.2: too far for a limit of 0.5, near
    // enough for 1.2.
    EXPECT_FALSE(mesh->IsReachable({0, 0, -4}, inWall, 0.5f));
    EXPECT_TRUE(mesh->IsReachable({0, 0, -4}, inWall, 1.2f));
    EXPECT_FALSE(mesh->FindPath({0, 0, -4}, {0, 3, 0}, corners))
        << "the top of a wall is too far from any floor";
}

TEST(NavMesh, SamplePositionFindsTheSurfaceAtItsOwnHeight) {
    const Ramp ramp = RampUpTo(0, 5, 1.5f, 20, 2);
    auto mesh = BuildOrFail({Floor(-10, -10, 10, 20), Platform(-3, 5, 3, 11, 1.5f), ramp.Box()});
    ASSERT_TRUE(mesh);
    struct Case {
        glm::vec3 probe;
        float expectedY;
    };
    // Each probe is off the surface, above or below it, and has to come back at the same x and z
    // with only its height changed.
    for (const Case& c :
         {Case{{-6, 0.5f, -6}, 0}, Case{{4.3f, -0.4f, 15}, 0}, Case{{0, 2, 8}, 1.5f},
          Case{{0, 1, ramp.z0 + 2}, ramp.TopAt(ramp.z0 + 2)}}) {
        glm::vec3 onMesh;
        SCOPED_TRACE(testing::Message()
                     << "probe " << c.probe.x << ", " << c.probe.y << ", " << c.probe.z);
        ASSERT_TRUE(mesh->SamplePosition(c.probe, 1.0f, onMesh));
        EXPECT_NEAR(onMesh.x, c.probe.x, 1e-4f);
        EXPECT_NEAR(onMesh.z, c.probe.z, 1e-4f);
        // On the floor's own face, not on the cell-rounded mesh above it.
        EXPECT_NEAR(onMesh.y, c.expectedY, 1e-3f);
    }
    glm::vec3 onMesh;
    // The floor ends at x 10, so the probe is 20 away from it with a limit of 5.
    EXPECT_FALSE(mesh->SamplePosition({30, 0, 0}, 5.0f, onMesh));
    // The floor ends at z -10 and the mesh 0.4 further in, at about -9.6. That is 0.35 from the
    // probe sideways and, with the height of 0.5, about 0.61 in all: beyond 0.3 but within the 1.0
    // tried below.
    EXPECT_FALSE(mesh->SamplePosition({0, 0.5f, -9.95f}, 0.3f, onMesh))
        << "the eroded edge is further than 0.3";
    EXPECT_TRUE(mesh->SamplePosition({0, 0.5f, -9.95f}, 1.0f, onMesh));
}

TEST(NavMesh, BadInputIsRefusedWithTheMemberAtFault) {
    const NavBox floor = Floor(-5, -5, 5, 5);
    NavBox flat = floor;
    flat.halfExtents.y = 0;
    NavBuildSettings noCells;
    noCells.cellSize = 0;
    NavBuildSettings upright;
    upright.agentMaxSlope = 90;
    NavBuildSettings hugeAgent;
    // The floor reaches 5 from its centre, so keeping 6 away from every edge leaves nothing.
    hugeAgent.agentRadius = 6;
    struct Case {
        std::vector<NavBox> boxes;
        NavBuildSettings settings;
        std::string message;
    };
    // Each message is matched as a part of the error. Boxes are numbered from 0 in the order
    // given, so the flat one after the good floor is box 1, and the settings at fault are named by
    // their member.
    const std::vector<Case> cases{
        {{}, {}, "no walkable box"},
        {{Block(-1, -1, 1, 1)}, {}, "no walkable box"},
        {{floor, flat}, {}, "box 1 (walkable): halfExtents"},
        {{floor}, noCells, "settings.cellSize"},
        {{floor}, upright, "settings.agentMaxSlope"},
        {{floor}, hugeAgent, "nothing is walkable"},
    };
    for (const Case& c : cases) {
        auto mesh = NavMesh::Build(c.boxes, c.settings);
        ASSERT_FALSE(mesh.ok()) << c.message;
        EXPECT_NE(mesh.error().find(c.message), std::string::npos) << mesh.error();
    }
}

}  // namespace
