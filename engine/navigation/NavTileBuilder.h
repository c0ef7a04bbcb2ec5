#pragma once
// Turns a mini level's boxes into the one tile of navigation data its NavMesh is made of
// (voxelise, mark obstacles, erode by the agent radius, partition, polygonise). Only NavMesh
// uses it; it is apart so the build pipeline reads on its own.
#include <span>

#include "engine/core/Expected.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

// The tile's bytes, in the allocator the navigation library frees them with.
class NavTileData {
public:
    NavTileData() = default;
    NavTileData(unsigned char* data, int size) : data_(data), size_(size) {}
    NavTileData(NavTileData&& other) noexcept : data_(other.data_), size_(other.size_) {
        other.data_ = nullptr;
    }
    NavTileData& operator=(NavTileData&&) = delete;
    NavTileData(const NavTileData&) = delete;
    ~NavTileData();

    int size() const { return size_; }
    // Hands the bytes over (the mesh that takes them frees them).
    unsigned char* Release() {
        unsigned char* d = data_;
        data_ = nullptr;
        return d;
    }

private:
    unsigned char* data_ = nullptr;
    int size_ = 0;
};

// `settings` must already be checked (positive sizes, slope below 90 degrees).
Expected<NavTileData> BuildNavTile(std::span<const NavBox> boxes, const NavBuildSettings& settings);

}  // namespace engine
