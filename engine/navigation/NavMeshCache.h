#pragma once
// Navmeshes kept for reuse, each under a key (a level's template path) with the fingerprint of
// the input it was built from. A mesh is handed out again only for the same key and the same
// fingerprint: a level whose boxes changed gets a new mesh, never the old one.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/navigation/NavMesh.h"

namespace engine {

class NavMeshCache {
public:
    std::shared_ptr<NavMesh> Find(std::string_view key, uint64_t fingerprint) const;
    // Replaces whatever was kept under `key`.
    void Keep(std::string_view key, uint64_t fingerprint, std::shared_ptr<NavMesh> mesh);
    size_t size() const { return kept_.size(); }

private:
    struct Kept {
        uint64_t fingerprint = 0;
        std::shared_ptr<NavMesh> mesh;
    };
    std::map<std::string, Kept, std::less<>> kept_;
};

}  // namespace engine
