/*
 * Holds one mesh per key, so a lookup with another fingerprint misses but leaves the old entry
 * until Keep overwrites it.
 */
#include "engine/navigation/NavMeshCache.h"

namespace engine {

std::shared_ptr<NavMesh> NavMeshCache::Find(std::string_view key, uint64_t fingerprint) const {
    const auto kept = kept_.find(key);
    if (kept == kept_.end() || kept->second.fingerprint != fingerprint) return nullptr;
    return kept->second.mesh;
}

void NavMeshCache::Keep(std::string_view key, uint64_t fingerprint, std::shared_ptr<NavMesh> mesh) {
    const auto kept = kept_.find(key);
    if (kept != kept_.end()) {
        kept->second = Kept{fingerprint, std::move(mesh)};
        return;
    }
    // Only a new key is copied into a string; lookups compare the view directly.
    kept_.emplace(std::string(key), Kept{fingerprint, std::move(mesh)});
}

}  // namespace engine
