#pragma once
// What the camera must always show: level boxes and parts on the given layers whose bounds cut
// the line from the camera's eye to one of this object's points fade to `alpha` while they do,
// and back once they no longer do, over `fadeSeconds` of real time, so the figure (and its bar)
// shows through the wall or cover in front of it. Drawn blended over the opaque world, like any
// see-through part. The first shown focus of a world is the one the renderer follows.
// Template form: {"type": "SeeThroughFocus", "layers": 3072, "points": [[0, 1, 0], [0, 2.5, 0]],
// "widths": [0, 1.4], "alpha": 0.3}.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"

namespace engine {

class SeeThroughFocus : public Component {
public:
    int layers = 0;                      // bit mask of the physics layers that fade
    std::vector<glm::vec3> points{{0, 1, 0}};  // in the object's space: the lines end there
    // Across the view at each point (world units; missing or 0: a point): the lines also end at
    // both ends of that width along the camera's right, for a bar over a head.
    std::vector<float> widths;
    float alpha = 0.3f;                  // how much of a faded wall is left
    float fadeSeconds = 0.15f;           // from whole to faded (and back)
    float radius = 0.2f;                 // a line this near a box's side counts as cutting it

    bool Fades(int layer) const { return layer >= 0 && layer < 32 && (uint32_t(layers) >> layer) & 1u; }

    // The first shown focus of `world`, or none.
    static SeeThroughFocus* Of(const World& world);

protected:
    void OnShow() override;
    void OnHide() override;

private:
    static LiveList<SeeThroughFocus> shown_;
};

// Whether the segment from `from` to `to` passes through the box that `model` makes of the unit
// cube, grown by `radius` world units on every side. Exposed for tests.
bool SegmentCutsBox(const glm::vec3& from, const glm::vec3& to, const glm::mat4& model, float radius);

}  // namespace engine
