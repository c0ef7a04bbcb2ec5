/*
 * Walks a scene subtree depth first, parents before children, and appends a world-space NavBox for
 * each collider that passes the filters. Hierarchy order thus sets box order, which
 * NavInputFingerprint depends on.
 */
#include "engine/navigation/NavSceneGeometry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"

namespace engine {

namespace {
void Collect(const GameObject& o, uint32_t walkable, uint32_t obstacle, std::vector<NavBox>& out,
             const std::vector<const BoxCollider*>& skip) {
    const uint32_t bit = LayerBit(o.layer());
    if (bit & (walkable | obstacle)) {
        std::vector<BoxCollider*> boxes;
        o.GetComponents<BoxCollider>(boxes);
        for (const BoxCollider* box : boxes) {
            if (box->isTrigger || !box->enabled() || std::find(skip.begin(), skip.end(), box) != skip.end()) continue;
            const Transform& t = o.transform();
            NavBox nav;
            nav.center = t.TransformPoint(box->center);
            // Mirroring scales would make extents negative: size 2 at scale -3 gives 3, not -3.
            nav.halfExtents = glm::abs(box->size * t.lossyScale()) * 0.5f;
            nav.rotation = t.rotation();
            // A layer in both masks counts as walkable.
            nav.area = (bit & walkable) ? NavArea::Walkable : NavArea::Obstacle;
            out.push_back(nav);
        }
    }
    // Children are visited even when this object's layer is unwanted; an inactive child drops its
    // whole subtree.
    for (size_t i = 0; i < o.childCount(); ++i)
        if (o.child(i)->activeSelf()) Collect(*o.child(i), walkable, obstacle, out, skip);
}
}  // namespace

void CollectNavBoxes(const GameObject& root, uint32_t walkableLayers, uint32_t obstacleLayers,
                     std::vector<NavBox>& out, const std::vector<const BoxCollider*>& skip) {
    Collect(root, walkableLayers, obstacleLayers, out, skip);
}

}  // namespace engine
