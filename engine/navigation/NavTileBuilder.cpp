#include "engine/navigation/NavTileBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace engine {

NavTileData::~NavTileData() {
    dtFree(data_);
}

namespace {

// Keeps the library's last error so a failed stage can say why.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(len));
    }
};

struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The eight corners of a box (bit 0: +x, bit 1: +y, bit 2: +z) as x, y, z floats.
using BoxCorners = std::array<float, 24>;

BoxCorners CornersOf(const NavBox& box) {
    BoxCorners out{};
    const glm::quat r = glm::normalize(box.rotation);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local((i & 1) ? box.halfExtents.x : -box.halfExtents.x,
                              (i & 2) ? box.halfExtents.y : -box.halfExtents.y,
                              (i & 4) ? box.halfExtents.z : -box.halfExtents.z);
        const glm::vec3 p = box.center + r * local;
        out[i * 3 + 0] = p.x;
        out[i * 3 + 1] = p.y;
        out[i * 3 + 2] = p.z;
    }
    return out;
}

// Twelve triangles, each wound so that its normal (v1 - v0) x (v2 - v0) points out of the box:
// the slope test reads the normal, so a top face must face up whatever the box's rotation.
std::array<int, 36> TrianglesOf(const BoxCorners& c, const glm::vec3& center) {
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    auto at = [&](int i) { return glm::vec3(c[i * 3], c[i * 3 + 1], c[i * 3 + 2]); };
    std::array<int, 36> tris{};
    int n = 0;
    for (const auto& f : kFaces) {
        const int quad[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
        for (const auto& t : quad) {
            const glm::vec3 a = at(t[0]), b = at(t[1]), d = at(t[2]);
            const glm::vec3 outward = (a + b + d) / 3.0f - center;
            const bool flip = glm::dot(glm::cross(b - a, d - a), outward) < 0.0f;
            tris[n++] = t[0];
            tris[n++] = flip ? t[2] : t[1];
            tris[n++] = flip ? t[1] : t[2];
        }
    }
    return tris;
}

// The outline of the box seen from above (a convex polygon of up to six corners), for marking
// the cells it stands on.
int FootprintOf(const BoxCorners& c, std::array<float, 24>& out) {
    std::array<glm::vec2, 8> pts;
    for (int i = 0; i < 8; ++i) pts[i] = {c[i * 3], c[i * 3 + 2]};
    std::sort(pts.begin(), pts.end(), [](const glm::vec2& a, const glm::vec2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::array<glm::vec2, 16> hull;
    int k = 0;
    for (int i = 0; i < 8; ++i) {  // lower chain
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    for (int i = 6, lower = k + 1; i >= 0; --i) {  // upper chain
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    const int count = std::min(k - 1, 8);
    for (int i = 0; i < count; ++i) {
        out[i * 3 + 0] = hull[i].x;
        out[i * 3 + 1] = 0.0f;
        out[i * 3 + 2] = hull[i].y;
    }
    return count;
}

// Whether the box's axes lie along the world's (any quarter turns), so it covers whole cells
// between its bounds.
bool AxisAligned(const NavBox& box) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(box.rotation));
    for (int c = 0; c < 3; ++c)
        if (std::max({std::abs(m[c].x), std::abs(m[c].y), std::abs(m[c].z)}) < 1.0f - 1e-5f)
            return false;
    return true;
}

// An upright box fills every cell under its footprint from its bottom to its top: one span per
// cell, far cheaper than clipping its twelve triangles cell by cell (large floor slabs are most
// of a level). A walkable one is walkable on top, as its top face would be.
bool AddUprightBox(rcContext& ctx, rcHeightfield& hf, const BoxCorners& c, unsigned char area,
                   int mergeThreshold) {
    float lo[3] = {c[0], c[1], c[2]}, hi[3] = {c[0], c[1], c[2]};
    for (int i = 1; i < 8; ++i)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], c[i * 3 + a]);
            hi[a] = std::max(hi[a], c[i * 3 + a]);
        }
    // A box edge on a cell boundary does not reach into the next cell.
    constexpr float kInside = 1e-4f;
    const float ics = 1.0f / hf.cs, ich = 1.0f / hf.ch;
    const int x0 = std::max(0, static_cast<int>(std::floor((lo[0] - hf.bmin[0]) * ics + kInside)));
    const int x1 = std::min(hf.width - 1,
                            static_cast<int>(std::ceil((hi[0] - hf.bmin[0]) * ics - kInside)) - 1);
    const int z0 = std::max(0, static_cast<int>(std::floor((lo[2] - hf.bmin[2]) * ics + kInside)));
    const int z1 = std::min(hf.height - 1,
                            static_cast<int>(std::ceil((hi[2] - hf.bmin[2]) * ics - kInside)) - 1);
    const int smin = std::clamp(static_cast<int>(std::floor((lo[1] - hf.bmin[1]) * ich)), 0,
                                RC_SPAN_MAX_HEIGHT - 1);
    const int smax = std::clamp(static_cast<int>(std::ceil((hi[1] - hf.bmin[1]) * ich)), smin + 1,
                                RC_SPAN_MAX_HEIGHT);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin),
                           static_cast<unsigned short>(smax), area, mergeThreshold))
                return false;
    return true;
}

Error StageFailed(const char* stage, const BuildContext& ctx) {
    std::string message = std::string("navmesh: ") + stage + " failed";
    if (!ctx.lastError.empty()) message += ": " + ctx.lastError;
    return Error{message};
}

}  // namespace

Expected<NavTileData> BuildNavTile(std::span<const NavBox> boxes, const NavBuildSettings& s) {
    BuildContext ctx;
    const float cs = s.cellSize, ch = s.cellHeight;

    std::vector<BoxCorners> corners;
    corners.reserve(boxes.size());
    float bmin[3] = {INFINITY, INFINITY, INFINITY}, bmax[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (const NavBox& box : boxes) {
        corners.push_back(CornersOf(box));
        for (int i = 0; i < 8; ++i)
            for (int a = 0; a < 3; ++a) {
                bmin[a] = std::min(bmin[a], corners.back()[i * 3 + a]);
                bmax[a] = std::max(bmax[a], corners.back()[i * 3 + a]);
            }
    }
    // A cell of margin around the level, and room above its highest top for the agent.
    bmin[0] -= cs;
    bmin[2] -= cs;
    bmax[0] += cs;
    bmax[2] += cs;
    bmax[1] += s.agentHeight + 2 * ch;
    // Surfaces are stored rounded up to the next cell boundary. Put the boundaries a hair above
    // every whole multiple of the cell height, so floors at such heights (0, 1.5) are stored at
    // their own height instead of floating up to a cell above it.
    bmin[1] = (std::floor(bmin[1] / ch) - 1.0f) * ch + 0.01f * ch;

    int width = 0, depth = 0;
    rcCalcGridSize(bmin, bmax, cs, &width, &depth);
    constexpr int kMaxCellsPerSide = 4000;  // polygon vertices are 16-bit cell coordinates
    if (width > kMaxCellsPerSide || depth > kMaxCellsPerSide)
        return Error{"navmesh: the level spans " + std::to_string(width) + " x " +
                     std::to_string(depth) + " cells of settings.cellSize " + std::to_string(cs) +
                     "; at most " + std::to_string(kMaxCellsPerSide) + " a side"};

    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
    const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));

    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, width, depth, bmin, bmax, cs, ch))
        return StageFailed("creating the heightfield", ctx);

    // Floors first, obstacles after: where an obstacle's span merges with a floor's, the
    // obstacle's top then decides (a floor rasterised later would make a wall top walkable).
    for (NavArea pass : {NavArea::Walkable, NavArea::Obstacle}) {
        for (size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].area != pass) continue;
            if (AxisAligned(boxes[b])) {
                const unsigned char area =
                    pass == NavArea::Walkable ? RC_WALKABLE_AREA : RC_NULL_AREA;
                if (!AddUprightBox(ctx, *solid, corners[b], area, walkableClimb))
                    return StageFailed("rasterising the boxes", ctx);
                continue;
            }
            const std::array<int, 36> tris = TrianglesOf(corners[b], boxes[b].center);
            unsigned char areas[12] = {};
            if (pass == NavArea::Walkable)
                rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, corners[b].data(), 8, tris.data(),
                                        12, areas);
            if (!rcRasterizeTriangles(&ctx, corners[b].data(), 8, tris.data(), areas, 12, *solid,
                                      walkableClimb))
                return StageFailed("rasterising the boxes", ctx);
        }
    }

    // Edges of drops (platform rims) and floor with no headroom (under a ramp) are no floor.
    // Low obstacles are not let back in as steps: every obstacle is marked off below.
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> open(rcAllocCompactHeightfield());
    if (!open || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *open))
        return StageFailed("compacting the heightfield", ctx);
    solid.reset();

    // Everything standing on an obstacle's footprint, from where a body would reach into it up
    // to where one could step onto its top, is unwalkable. This is what keeps cover lower than
    // the climb height off the mesh (rasterising alone would merge it into the floor), and it
    // comes before erosion so the agent radius is kept from obstacles too.
    for (size_t b = 0; b < boxes.size(); ++b) {
        if (boxes[b].area != NavArea::Obstacle) continue;
        std::array<float, 24> outline{};
        const int n = FootprintOf(corners[b], outline);
        float lo = INFINITY, hi = -INFINITY;
        for (int i = 0; i < 8; ++i) {
            lo = std::min(lo, corners[b][i * 3 + 1]);
            hi = std::max(hi, corners[b][i * 3 + 1]);
        }
        if (n >= 3)
            rcMarkConvexPolyArea(&ctx, outline.data(), n, lo - s.agentHeight, hi + s.agentMaxClimb,
                                 RC_NULL_AREA, *open);
    }

    if (walkableRadius > 0 && !rcErodeWalkableArea(&ctx, walkableRadius, *open))
        return StageFailed("keeping the agent radius from the edges", ctx);

    // Islands smaller than a square metre are dropped; regions under ten square metres are
    // merged into their neighbours, which keeps the polygon count down.
    const int minRegionArea = static_cast<int>(std::lround(1.0f / (cs * cs)));
    const int mergeRegionArea = static_cast<int>(std::lround(10.0f / (cs * cs)));
    if (!rcBuildDistanceField(&ctx, *open)) return StageFailed("building the distance field", ctx);
    if (!rcBuildRegions(&ctx, *open, 0, minRegionArea, mergeRegionArea))
        return StageFailed("building the regions", ctx);

    std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
    const int maxEdgeCells = static_cast<int>(12.0f / cs);
    if (!contours || !rcBuildContours(&ctx, *open, 1.3f, maxEdgeCells, *contours))
        return StageFailed("tracing the contours", ctx);

    std::unique_ptr<rcPolyMesh, FreePolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, DT_VERTS_PER_POLYGON, *polys))
        return StageFailed("building the polygons", ctx);
    if (polys->npolys == 0)
        return Error{
            "navmesh: nothing is walkable once the agent radius is kept from walls and edges"};
    if (polys->nverts >= 0xffff) return Error{"navmesh: too many polygon vertices for one tile"};

    std::unique_ptr<rcPolyMeshDetail, FreeDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *open, cs * 6.0f, ch, *detail))
        return StageFailed("building the height detail", ctx);

    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return Error{"navmesh: packing the navigation data failed"};
    return NavTileData(data, size);
}

}  // namespace engine
