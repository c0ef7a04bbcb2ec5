/*
 * Makes a Detour navigation mesh from boxes and answers path, nearest-point, slide and grid
 * queries on it. Build and FromTile check the input, obtain the tile's bytes, built or given, and
 * meet in Load, which creates the NavMesh. Path queries snap their ends to polygons with Locate,
 * search between them, and take the final heights from a NavSurface made of the same boxes. The
 * const queries share one library query object and its scratch buffers, so two of them must not
 * run at the same time on one mesh.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/navigation/NavSurface.h"
#include "engine/navigation/NavTileBuilder.h"

namespace engine {

// Owns the library's objects and the scratch memory. NavMesh holds it through a pointer, which is
// what lets its const queries write to the buffers.
struct NavMesh::Detour {
    // The nodes one path search may open. A search that uses them up ends with a partial result,
    // which FindPath answers as no path.
    static constexpr int kMaxSearchNodes = 2048;
    static constexpr int kMaxVisited = 16;

    // The query goes first because it refers to the mesh. Either may be null after a failed Load,
    // which the library's free functions accept.
    ~Detour() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    NavSurface surface;
    // Scratch for the queries, kept so that a query allocates nothing.
    std::array<dtPolyRef, kMaxPathPolys> path{};
    // Three floats for each corner, the layout findStraightPath writes.
    std::array<float, kMaxCorners * 3> straight{};
    std::array<dtPolyRef, kMaxVisited> visited{};
    std::vector<glm::vec3> corners;  // for the queries that only measure a path
};

namespace {

// Hands a vector to the library as the three floats it expects, relying on x, y and z lying side
// by side in glm::vec3.
const float* Ptr(const glm::vec3& v) {
    return &v.x;
}

// Shared by all meshes and raised atomically, so meshes made on different threads get different
// ids; counting starts at 1.
std::atomic<uint64_t> gNextMeshId{1};

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string Describe(const glm::vec3& v) {
    char text[96];
    std::snprintf(text, sizeof(text), "(%g, %g, %g)", v.x, v.y, v.z);
    return text;
}

// The conditions are written as !(value > 0) rather than value <= 0 so that a NaN, for which each
// comparison is false, is refused as well. The first rule broken is the one reported.
Status CheckSettings(const NavBuildSettings& s) {
    auto bad = [](const char* member, float value, const char* rule) {
        return Error{std::string("navmesh: settings.") + member + " " + rule + " (got " +
                     std::to_string(value) + ")"};
    };
    if (!(s.cellSize > 0)) return bad("cellSize", s.cellSize, "must be positive");
    if (!(s.cellHeight > 0)) return bad("cellHeight", s.cellHeight, "must be positive");
    if (!(s.agentRadius >= 0)) return bad("agentRadius", s.agentRadius, "must not be negative");
    // With a cell height of 0.25 the agent must be at least 0.75 high.
    if (!(s.agentHeight >= 3 * s.cellHeight))
        return bad("agentHeight", s.agentHeight, "must be at least 3 cell heights");
    if (!(s.agentMaxClimb >= 0))
        return bad("agentMaxClimb", s.agentMaxClimb, "must not be negative");
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90))
        return bad("agentMaxSlope", s.agentMaxSlope, "must be in [0, 90) degrees");
    // Measured in cells: a radius of 0.5 on cells of 0.25 is 2. The division relies on cellSize
    // having been found positive above.
    if (!(s.agentRadius / s.cellSize < 250))
        return bad("agentRadius", s.agentRadius, "must be under 250 cells");
    return Ok();
}

// Stops at the first bad box and names it by its index. An empty list passes the loop and fails at
// the end, for want of a walkable box.
Status CheckBoxes(std::span<const NavBox> boxes) {
    bool anyWalkable = false;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const NavBox& b = boxes[i];
        const std::string where = "navmesh: box " + std::to_string(i) +
                                  (b.area == NavArea::Walkable ? " (walkable)" : " (obstacle)") +
                                  ": ";
        if (!Finite(b.center)) return Error{where + "center is not finite " + Describe(b.center)};
        if (!Finite(b.halfExtents) ||
            !(b.halfExtents.x > 0 && b.halfExtents.y > 0 && b.halfExtents.z > 0))
            return Error{where + "halfExtents must be positive " + Describe(b.halfExtents)};
        // The quaternion need not have unit length to pass; only one that is not finite or close
        // to zero, which gives no direction, is refused.
        const float len =
            glm::length(glm::vec4(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w));
        if (!std::isfinite(len) || len < 1e-6f) return Error{where + "rotation is not a rotation"};
        if (b.area != NavArea::Walkable && b.area != NavArea::Obstacle)
            return Error{where + "area is unknown"};
        anyWalkable = anyWalkable || b.area == NavArea::Walkable;
    }
    if (!anyWalkable)
        return Error{"navmesh: no walkable box among the " + std::to_string(boxes.size()) +
                     " boxes"};
    return Ok();
}

// What every way of making a mesh checks first.
Status CheckInput(std::span<const NavBox> boxes, const NavBuildSettings& settings) {
    if (Status s = CheckSettings(settings); !s) return s;
    return CheckBoxes(boxes);
}

// The tile of these boxes, once the input is checked.
Expected<NavTileData> CheckAndBuildTile(std::span<const NavBox> boxes, const NavBuildSettings& settings) {
    if (Status s = CheckInput(boxes, settings); !s) return Error{s.error()};
    return BuildNavTile(boxes, settings);
}

// The bytes a tile with this header takes, laid out as the navigation library lays them out
// (each part rounded up to 4 bytes); -1 when the header is no tile header of this version.
long TileSizeFromHeader(std::span<const unsigned char> tile) {
    if (tile.size() < sizeof(dtMeshHeader)) return -1;
    dtMeshHeader h;
    // Copied out because the caller's bytes need not be aligned for the header's fields.
    std::memcpy(&h, tile.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return -1;
    // Checked before the counts are multiplied: a negative one would turn into a huge size_t, and
    // the upper bound keeps each part within the int that dtAlign4 takes. At the bound, the
    // vertices come to 12 * 16777216 = 201326592 bytes.
    for (int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                      h.detailTriCount, h.bvNodeCount, h.offMeshConCount})
        if (count < 0 || count > (1 << 24)) return -1;
    auto part = [](size_t bytes) { return static_cast<long>(dtAlign4(static_cast<int>(bytes))); };
    return part(sizeof(dtMeshHeader)) + part(sizeof(float) * 3 * h.vertCount) + part(sizeof(dtPoly) * h.polyCount) +
           part(sizeof(dtLink) * h.maxLinkCount) + part(sizeof(dtPolyDetail) * h.detailMeshCount) +
           part(sizeof(float) * 3 * h.detailVertCount) + part(4 * h.detailTriCount) +
           part(sizeof(dtBVNode) * h.bvNodeCount) + part(sizeof(dtOffMeshConnection) * h.offMeshConCount);
}

}  // namespace

NavMesh::NavMesh(std::unique_ptr<Detour> detour, const NavBuildSettings& settings)
    : detour_(std::move(detour)), settings_(settings), id_(gNextMeshId.fetch_add(1)) {}

// Defined here, where Detour is a complete type, because the unique_ptr has to delete it.
NavMesh::~NavMesh() = default;

Expected<std::unique_ptr<NavMesh>> NavMesh::Build(std::span<const NavBox> boxes,
                                                  const NavBuildSettings& settings) {
    auto tile = CheckAndBuildTile(boxes, settings);
    if (!tile) return Error{tile.error()};
    const int size = tile->size();
    // Release gives the bytes up to Load, which frees them on failure too, so nothing is left to
    // clean up here.
    return Load(boxes, tile->Release(), size, settings);
}

Expected<std::vector<unsigned char>> NavMesh::BuildTile(std::span<const NavBox> boxes,
                                                        const NavBuildSettings& settings) {
    auto tile = CheckAndBuildTile(boxes, settings);
    if (!tile) return Error{tile.error()};
    const int size = tile->size();
    unsigned char* data = tile->Release();
    std::vector<unsigned char> bytes(data, data + size);
    // The bytes belong to this function since Release and come from the library's allocator, so
    // they go back through dtFree, not delete.
    dtFree(data);
    return bytes;
}

Expected<std::unique_ptr<NavMesh>> NavMesh::FromTile(std::span<const NavBox> boxes,
                                                     std::span<const unsigned char> tile,
                                                     const NavBuildSettings& settings) {
    // The boxes are needed even with a finished tile, since Load makes the height surface from
    // them. They must be the ones the tile was built from, or the heights will not fit the mesh.
    if (Status s = CheckInput(boxes, settings); !s) return Error{s.error()};
    // The library trusts the counts in the header: bytes that do not match them are refused.
    const long expected = TileSizeFromHeader(tile);
    if (expected < 0) return Error{"navmesh: the navigation data has no tile header of this version"};
    if (expected != static_cast<long>(tile.size()))
        return Error{"navmesh: the navigation data is " + std::to_string(tile.size()) + " bytes, its header describes " +
                     std::to_string(expected)};
    // The mesh keeps (and frees) its own copy, in the library's allocator.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data) return Error{"navmesh: out of memory"};
    std::copy(tile.begin(), tile.end(), data);
    return Load(boxes, data, static_cast<int>(tile.size()), settings);
}

// Takes over `data`, which must come from the library's allocator, whatever the outcome: it is
// freed by hand until the mesh's init has succeeded, and by the mesh after that.
Expected<std::unique_ptr<NavMesh>> NavMesh::Load(std::span<const NavBox> boxes, unsigned char* data,
                                                 int size, const NavBuildSettings& settings) {
    auto detour = std::make_unique<Detour>();
    detour->mesh = dtAllocNavMesh();
    detour->query = dtAllocNavMeshQuery();
    detour->corners.reserve(kMaxCorners);
    detour->surface =
        NavSurface(boxes, settings.agentMaxSlope, settings.agentMaxClimb + settings.cellHeight);
    if (!detour->mesh || !detour->query) {
        dtFree(data);
        return Error{"navmesh: out of memory"};
    }
    // On success the mesh owns (and frees) the tile's bytes.
    if (dtStatusFailed(detour->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Error{"navmesh: the navigation data did not load"};
    }
    // No dtFree on this failure: the mesh owns the bytes by now, and the destruction of `detour`
    // frees them once.
    if (dtStatusFailed(detour->query->init(detour->mesh, Detour::kMaxSearchNodes)))
        return Error{"navmesh: the path search did not start"};
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(detour), settings));
}

// Finds the polygon nearest to `p` within a box reaching `halfExtents` to each side. `out` is
// written only on success.
bool NavMesh::Locate(const glm::vec3& p, const glm::vec3& halfExtents, NavLocation& out) const {
    dtPolyRef ref = 0;
    glm::vec3 nearest = p;
    const dtStatus status = detour_->query->findNearestPoly(Ptr(p), Ptr(halfExtents),
                                                            &detour_->filter, &ref, &nearest.x);
    // Finding no polygon still counts as success to the library; the zero reference is what tells
    // it.
    if (dtStatusFailed(status) || ref == 0) return false;
    out.poly = ref;
    out.position = nearest;
    // Only the height is replaced; x and z stay where the library put them.
    out.position.y = detour_->surface.HeightAt(nearest.x, nearest.z, nearest.y);
    return true;
}

bool NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to,
                       std::vector<glm::vec3>& corners) const {
    NavLocation start;
    if (!Locate(from, kSnapHalfExtents, start)) {
        // Keeps the rule that `corners` is empty after a false answer; the other overload, not
        // reached here, clears it itself.
        corners.clear();
        return false;
    }
    return FindPath(start, to, corners);
}

bool NavMesh::FindPath(const NavLocation& from, const glm::vec3& to,
                       std::vector<glm::vec3>& corners) const {
    corners.clear();
    NavLocation end;
    // A zero polygon means the location was never placed on the mesh, so there is nothing to
    // search from.
    if (from.poly == 0 || !Locate(to, kSnapHalfExtents, end)) return false;
    Detour& d = *detour_;
    int polyCount = 0;
    const dtStatus found =
        d.query->findPath(from.poly, end.poly, Ptr(from.position), Ptr(end.position), &d.filter,
                          d.path.data(), &polyCount, kMaxPathPolys);
    // A partial path stops at the polygon nearest the goal: for the game that is no path.
    if (dtStatusFailed(found) || (found & (DT_PARTIAL_RESULT | DT_BUFFER_TOO_SMALL)) ||
        polyCount == 0 || d.path[polyCount - 1] != end.poly)
        return false;
    int cornerCount = 0;
    const dtStatus straight =
        d.query->findStraightPath(Ptr(from.position), Ptr(end.position), d.path.data(), polyCount,
                                  d.straight.data(), nullptr, nullptr, &cornerCount, kMaxCorners);
    // A corner list that fills the buffer is refused whole rather than handed out cut short.
    if (dtStatusFailed(straight) || (straight & DT_BUFFER_TOO_SMALL) || cornerCount == 0)
        return false;
    for (int i = 0; i < cornerCount; ++i) {
        // Corner 2, for example, occupies floats 6, 7 and 8.
        const float* c = &d.straight[i * 3];
        corners.emplace_back(c[0], d.surface.HeightAt(c[0], c[2], c[1]), c[2]);
    }
    return true;
}

bool NavMesh::SamplePosition(const glm::vec3& p, float maxDistance, glm::vec3& onMesh) const {
    // Refuses a NaN along with the negative distances.
    if (!(maxDistance >= 0)) return false;
    NavLocation at;
    // The search covers a box, whose corners lie farther off than its sides: at a maxDistance of 1
    // they are about 1.73 away. The true distance is therefore measured afterwards, with the
    // corrected height. `onMesh` is left alone on failure.
    if (!Locate(p, glm::vec3(maxDistance), at) || glm::distance(at.position, p) > maxDistance)
        return false;
    onMesh = at.position;
    return true;
}

// The path ends at the snapped goal, not at `to` itself, so `tolerance` limits how far the
// snapping may have moved it. Reading the last corner relies on FindPath giving at least one
// whenever it answers true.
bool NavMesh::IsReachable(const glm::vec3& from, const glm::vec3& to, float tolerance) const {
    std::vector<glm::vec3>& corners = detour_->corners;
    return FindPath(from, to, corners) && glm::distance(corners.back(), to) <= tolerance;
}

// Adds up the straight pieces between corners, height differences included: corners (0,0,0),
// (3,0,4) and (3,0,6) give 5 + 2 = 7. A path of one corner has length 0, so -1 cannot be mistaken
// for a length.
float NavMesh::PathLength(const glm::vec3& from, const glm::vec3& to) const {
    std::vector<glm::vec3>& corners = detour_->corners;
    if (!FindPath(from, to, corners)) return -1.0f;
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

// Moves toward `to` without leaving the mesh, sliding along its border where that is in the way.
// The result carries its polygon, so it can start the next move or a FindPath without another
// Locate. When the move fails, `from` comes back unchanged.
NavLocation NavMesh::MoveAlongSurface(const NavLocation& from, const glm::vec3& to) const {
    if (from.poly == 0) return from;
    Detour& d = *detour_;
    NavLocation out;
    int visited = 0;
    const dtStatus moved =
        d.query->moveAlongSurface(from.poly, Ptr(from.position), Ptr(to), &d.filter,
                                  &out.position.x, d.visited.data(), &visited, Detour::kMaxVisited);
    if (dtStatusFailed(moved) || visited == 0) return from;
    out.poly = d.visited[visited - 1];
    // The slide keeps the start's height: take the mesh height where it ended, then the floor's.
    float height = 0.0f;
    if (dtStatusSucceed(d.query->getPolyHeight(out.poly, Ptr(out.position), &height))) {
        out.position.y = height;
    } else {
        // getPolyHeight refuses a point outside the polygon, which rounding at an edge can cause.
        // The closest point on the polygon then stands in, x and z included.
        glm::vec3 closest = out.position;
        bool over = false;
        if (dtStatusSucceed(
                d.query->closestPointOnPoly(out.poly, Ptr(out.position), &closest.x, &over)))
            out.position = closest;
    }
    out.position.y = d.surface.HeightAt(out.position.x, out.position.z, out.position.y);
    return out;
}

namespace {
// Whether (x, z) lies inside the convex polygon `verts` (Detour's winding) or on its edge.
bool InsidePolygon(float x, float z, const float* verts, const unsigned short* indices, int count) {
    bool below = false, above = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const float* a = &verts[indices[j] * 3];
        const float* b = &verts[indices[i] * 3];
        // The sign tells on which side of the edge a-b the point lies. In a square from (0,0) to
        // (2,2), the edge (0,0)-(2,0) gives 2 for the point (3,1), while the edge (2,0)-(2,2)
        // gives -2, so the point is outside.
        const float cross = (b[0] - a[0]) * (z - a[2]) - (b[2] - a[2]) * (x - a[0]);
        below = below || cross < 0;
        above = above || cross > 0;
    }
    // Inside means that no two edges disagree about the side, which holds for either winding. A
    // zero counts for neither side, and so lets points on an edge in.
    return !(below && above);
}
}  // namespace

// Lists the mesh points whose x and z are whole multiples of `spacing`, so the grid is anchored at
// the world's origin and not at the mesh. A spacing that is zero, negative or NaN gives an empty
// list.
void NavMesh::GridPoints(float spacing, std::vector<glm::vec3>& out) const {
    out.clear();
    if (!(spacing > 0)) return;
    const dtNavMesh& mesh = *detour_->mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        // The library keeps a fixed number of tile slots, and an unused one has no header.
        if (!tile || !tile->header) continue;
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are stored as polygons too, but they are links between two
            // points and cover no ground.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            // A polygon's reference is its tile's base with the polygon's index in the low bits.
            const dtPolyRef ref = base | static_cast<dtPolyRef>(p);
            // Inverted bounds, so that the first vertex sets both of them.
            glm::vec2 lo(INFINITY), hi(-INFINITY);
            for (int v = 0; v < poly.vertCount; ++v) {
                const float* c = &tile->verts[poly.verts[v] * 3];
                lo = glm::min(lo, glm::vec2(c[0], c[2]));
                hi = glm::max(hi, glm::vec2(c[0], c[2]));
            }
            // Rounding up finds the first grid line at or past the lower bound: from 1.2 with a
            // spacing of 0.5, ceil(2.4) is 3 and x starts at 1.5. From -1.2 it starts at -1.0.
            for (int i = int(std::ceil(lo.x / spacing)); i * spacing <= hi.x; ++i) {
                // The second component of `lo` and `hi` holds z, not a height.
                for (int k = int(std::ceil(lo.y / spacing)); k * spacing <= hi.y; ++k) {
                    const float x = i * spacing, z = k * spacing;
                    // The bounding rectangle is larger than most polygon shapes, so each grid
                    // point in it is tested against the edges.
                    if (!InsidePolygon(x, z, tile->verts, poly.verts, poly.vertCount)) continue;
                    // The first vertex's height serves as a fallback in case getPolyHeight fails.
                    glm::vec3 point(x, tile->verts[poly.verts[0] * 3 + 1], z);
                    float height = point.y;
                    if (dtStatusSucceed(detour_->query->getPolyHeight(ref, &point.x, &height)))
                        point.y = height;
                    point.y = detour_->surface.HeightAt(x, z, point.y);
                    out.push_back(point);
                }
            }
        }
    }
    // A point on the edge between two polygons was found by both: keep one.
    std::sort(out.begin(), out.end(), [](const glm::vec3& a, const glm::vec3& b) {
        // std::unique compares neighbours only, so points with the same x and z have to be brought
        // together, lowest first.
        return a.x != b.x ? a.x < b.x : a.z != b.z ? a.z < b.z : a.y < b.y;
    });
    const auto same = [](const glm::vec3& a, const glm::vec3& b) {
        // Exact comparison works for x and z because both polygons computed them from the same
        // whole numbers. Heights less than 0.5 apart count as one point, while floors at 0 and 3
        // above each other both stay.
        return a.x == b.x && a.z == b.z && std::abs(a.y - b.y) < 0.5f;
    };
    out.erase(std::unique(out.begin(), out.end(), same), out.end());
}

// Counts polygons of any type in the loaded tiles, without the ground-only filter of GridPoints.
int NavMesh::polygonCount() const {
    const dtNavMesh& mesh = *detour_->mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

}  // namespace engine
