#pragma once
// Where the entries of a LiveList stand: the nearest to a point and all within a range, by
// the distance of their objects' positions (the enemies and their visions answer both).
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/LiveList.h"
#include "engine/core/Transform.h"

namespace engine {

// The entry nearest to `pos` closer than `range`, or nullptr (the first of equals).
template <class T>
T* NearestWithin(const LiveList<T>& list, const glm::vec3& pos, float range) {
    T* best = nullptr;
    float bestDist = range;
    for (T* entry : list) {
        const float d = glm::distance(entry->transform().position(), pos);
        if (d < bestDist) {
            bestDist = d;
            best = entry;
        }
    }
    return best;
}

// Every entry closer than `range` to `pos`, in the list's order.
template <class T>
std::vector<T*> AllWithin(const LiveList<T>& list, const glm::vec3& pos, float range) {
    std::vector<T*> out;
    for (T* entry : list)
        if (glm::distance(entry->transform().position(), pos) < range) out.push_back(entry);
    return out;
}

}  // namespace engine
