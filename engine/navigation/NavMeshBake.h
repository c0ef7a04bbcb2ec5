#pragma once
// A navmesh made ahead of time: the tile bytes of NavMesh::BuildTile together with the
// fingerprint of the boxes and settings they were built from. A level's mesh is baked at build
// time and read when the level is built; the fingerprint lets the reader use it only for the
// very input it was made from, so a bake left over from an older map is never served.
//
// The file: "SFNAVBAKE" magic, the format version, the fingerprint, the tile's size and a
// checksum of its bytes (all little-endian), then the bytes.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/core/Expected.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

struct NavBake {
    uint64_t fingerprint = 0;
    std::vector<unsigned char> tile;
};

// Every bit of the boxes (in order) and of the settings, and the navigation library's tile
// version: any change to what a mesh is built from gives another fingerprint.
uint64_t NavInputFingerprint(std::span<const NavBox> boxes, const NavBuildSettings& settings = {});

// Builds the tile for `boxes` and fingerprints them.
Expected<NavBake> BakeNavMesh(std::span<const NavBox> boxes, const NavBuildSettings& settings = {});

Status WriteNavBake(const std::filesystem::path& file, const NavBake& bake);
// Fails with the file's name and what is wrong with it (missing, short, not a bake, another
// format version, a damaged tile).
Expected<NavBake> ReadNavBake(const std::filesystem::path& file);

}  // namespace engine
