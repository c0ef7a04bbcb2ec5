/*
 * Keeps the list of shown focuses and tests whether a line of sight runs through a box. The list
 * is static and so shared between worlds, which is why the lookup compares each entry's world.
 */
#include "engine/render/SeeThroughFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

LiveList<SeeThroughFocus> SeeThroughFocus::shown_;

namespace {
const bool registered = RegisterComponent<SeeThroughFocus>("SeeThroughFocus")
                            .Field("layers", &SeeThroughFocus::layers)
                            .Field("points", &SeeThroughFocus::points)
                            .Field("widths", &SeeThroughFocus::widths)
                            .Field("alpha", &SeeThroughFocus::alpha)
                            .Field("fadeSeconds", &SeeThroughFocus::fadeSeconds)
                            .Field("radius", &SeeThroughFocus::radius);
}  // namespace

void SeeThroughFocus::OnShow() { shown_.Add(this); }
void SeeThroughFocus::OnHide() { shown_.Remove(this); }

SeeThroughFocus* SeeThroughFocus::Of(const World& world) {
    for (SeeThroughFocus* focus : shown_)
        if (&focus->world() == &world && focus->isActiveAndEnabled()) return focus;
    return nullptr;
}

bool SegmentCutsBox(const glm::vec3& from, const glm::vec3& to, const glm::mat4& model, float radius) {
    // Into the box's own space, where it is the unit cube; the radius grows each half extent by
    // its length along that axis.
    const glm::mat4 inverse = glm::inverse(model);
    const glm::vec3 a(inverse * glm::vec4(from, 1.0f)), b(inverse * glm::vec4(to, 1.0f));
    const glm::vec3 d = b - a;
    // The part of the segment, from 0 at `from` to 1 at `to`, that is inside the slabs tested so
    // far; once it is empty the box is missed.
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float axis = glm::length(glm::vec3(model[i]));
        // For a wall 4 units long and a radius of 0.2 this gives 0.55, which is 2.2 world units
        // from the centre.
        const float half = 0.5f + (axis > 1e-6f ? radius / axis : 0.0f);
        // Parallel to these two faces: dividing by d would blow up, and the start alone tells
        // whether the line lies between them.
        if (std::abs(d[i]) < 1e-9f) {
            if (a[i] < -half || a[i] > half) return false;
            continue;
        }
        float near = (-half - a[i]) / d[i], far = (half - a[i]) / d[i];
        // A segment running toward the negative side meets the far face first.
        if (near > far) std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace engine
