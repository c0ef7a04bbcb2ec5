#pragma once
// A count of the lookups of objects by name or tag (GameObject::Find, World::Find,
// World::FindWithTag, World::FindAllWithTag). Steady play should make none: what a component
// needs is resolved once, at creation or when it changes, and kept as a handle. Benchmarks
// read the count per frame.
#include <cstdint>

namespace engine {

struct NameLookups {
    static inline uint64_t count = 0;
};

inline void CountNameLookup() { ++NameLookups::count; }

}  // namespace engine
