#pragma once
// Which pairs of library objects are worth a narrow-phase test: layers that collide, and at
// least one side that either moves by the simulation or is a trigger. Static and kinematic
// solids never push each other, so their pairs would only cost time (30 enemies walking under
// their agents are kinematic); a kinematic body still meets static triggers. The physics scene
// gives it to its library world; the benchmarks' bare library copy uses the same rule.
#include <btBulletCollisionCommon.h>

namespace engine {

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject() || !a->hasContactResponse() ||
               !b->hasContactResponse();
    }
};

}  // namespace engine
