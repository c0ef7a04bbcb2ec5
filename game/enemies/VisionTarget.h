#pragma once
// Makes its object something enemies can see (the character carries one). An invisible target
// is never seen but can still be touched.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"

namespace game {

class VisionTarget : public engine::Component {
public:
    bool visible = true;
    static engine::LiveList<VisionTarget> target_list;  // in order of creation

    bool CanBeSeen() const { return visible; }
    static const engine::LiveList<VisionTarget>& GetAll() { return target_list; }

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};

}  // namespace game
