#pragma once
// The walkable surface of one mini level and the path queries on it. Built from boxes: floors,
// ramps and platforms are walkable boxes (their top faces; a rotated box makes a ramp), walls,
// cover and air walls are obstacle boxes that nothing walks on or through. Each mini level's
// mesh is made once (baked at build time, or built on its first visit) and handed to the
// NavigationWorld whenever the mini level is built.
//
// Every point a query hands out lies on the top face of the walkable box under it (the mesh
// itself is stored in cells and floats up to a cell or so above the floors).
//
// Queries reuse one search object and scratch buffers kept in the mesh: they allocate nothing
// (the caller's corner vector keeps its capacity) and are for the main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Expected.h"

namespace engine {

enum class NavArea { Walkable, Obstacle };

struct NavBox {
    glm::vec3 center;
    glm::vec3 halfExtents;
    glm::quat rotation{1, 0, 0, 0};
    NavArea area;
};

// Lengths in world units, the slope in degrees. The defaults fit the soldier-sized enemies.
struct NavBuildSettings {
    float cellSize = 0.2f, cellHeight = 0.1f, agentRadius = 0.4f, agentHeight = 1.8f,
          agentMaxClimb = 0.4f, agentMaxSlope = 46.0f;
};

// A point on the mesh together with the polygon it lies in, so that an agent stepping every
// physics step does not search for its polygon again. `poly` is 0 when the point is not on a mesh.
struct NavLocation {
    uint32_t poly = 0;
    glm::vec3 position{0.0f};
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Walkable boxes are floors (their top faces; also rotated boxes: ramps up to raised
    // platforms); obstacle boxes (walls, cover, air walls) are rasterised as unwalkable, so
    // nothing walks on or through them, however low they are. Fails with a message naming the
    // box or the setting at fault, or when nothing walkable is left.
    static Expected<std::unique_ptr<NavMesh>> Build(std::span<const NavBox> boxes,
                                                    const NavBuildSettings& = {});
    // The two halves of Build, for meshes made ahead of time: the navigation data of the one
    // tile the mesh is made of (the slow part), and the mesh made from that data and the same
    // boxes (the boxes give the floors that points are put back onto). FromTile on the bytes
    // of BuildTile makes the very mesh Build makes; bytes that are no tile fail.
    static Expected<std::vector<unsigned char>> BuildTile(std::span<const NavBox> boxes,
                                                          const NavBuildSettings& = {});
    static Expected<std::unique_ptr<NavMesh>> FromTile(std::span<const NavBox> boxes,
                                                       std::span<const unsigned char> tile,
                                                       const NavBuildSettings& = {});

    // Corner points of the straight path from -> to, both snapped to the mesh first (within
    // kSnapHalfExtents). False when either end is off the mesh or the path cannot reach the
    // polygon of `to` (a partial path counts as none).
    bool FindPath(const glm::vec3& from, const glm::vec3& to,
                  std::vector<glm::vec3>& corners) const;
    bool FindPath(const NavLocation& from, const glm::vec3& to,
                  std::vector<glm::vec3>& corners) const;
    // The nearest point of the mesh within `maxDistance` (straight-line) of `p`.
    bool SamplePosition(const glm::vec3& p, float maxDistance, glm::vec3& onMesh) const;
    // A complete path exists and ends within `tolerance` (straight-line) of `to`.
    bool IsReachable(const glm::vec3& from, const glm::vec3& to, float tolerance = 0.5f) const;
    // Length of the path's corner polyline; -1 when there is none.
    float PathLength(const glm::vec3& from, const glm::vec3& to) const;
    int polygonCount() const;
    // Every point of the square grid of `spacing` (lines at whole multiples of it in x and z)
    // that lies on the mesh, on the floor there; a point over two floors (a deck above the
    // ground) is given for each. `out` is cleared first; it grows only past its capacity.
    void GridPoints(float spacing, std::vector<glm::vec3>& out) const;

    // For agents: finds `p` on the mesh within the box of `halfExtents` around it.
    bool Locate(const glm::vec3& p, const glm::vec3& halfExtents, NavLocation& out) const;
    // Slides from `from` toward `to` over the surface, stopping at the mesh's edges; the
    // result's height is the mesh height under it.
    NavLocation MoveAlongSurface(const NavLocation& from, const glm::vec3& to) const;

    const NavBuildSettings& settings() const { return settings_; }
    // Different for every mesh built in this process, so holders of a NavLocation can tell
    // that the mesh was replaced.
    uint64_t id() const { return id_; }

    // How far from the mesh path ends may lie and still be snapped onto it: a target standing
    // against a wall or in a doorway's eroded edge is found; one on top of a wall is not.
    static constexpr glm::vec3 kSnapHalfExtents{2.0f, 1.0f, 2.0f};
    static constexpr int kMaxPathPolys = 1024;
    static constexpr int kMaxCorners = 256;

private:
    struct Detour;
    NavMesh(std::unique_ptr<Detour> detour, const NavBuildSettings& settings);
    // Takes the tile's bytes (allocated by the navigation library) in every case.
    static Expected<std::unique_ptr<NavMesh>> Load(std::span<const NavBox> boxes, unsigned char* tile,
                                                   int size, const NavBuildSettings& settings);

    std::unique_ptr<Detour> detour_;
    NavBuildSettings settings_;
    uint64_t id_;
};

}  // namespace engine
