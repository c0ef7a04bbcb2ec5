// The line test behind the see-through walls: does the line from the eye to the soldier pass
// through a box, turned and scaled as the level places it.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/SeeThroughFocus.h"

namespace {

TEST(SeeThroughFocus, SegmentCutsBoxOnlyWhereTheBoxStandsBetweenItsEnds) {
    // A wall 4 wide, 3 high and 0.5 deep, its centre at (0, 1.5, 2).
    const glm::mat4 wall = glm::scale(glm::translate(glm::mat4(1.0f), {0, 1.5f, 2}), {4, 3, 0.5f});
    // Turned a quarter about y: 0.5 wide along x, 4 deep along z.
    const glm::mat4 turned = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), {0, 1.5f, 2}), glm::radians(90.0f), {0, 1, 0}),
                                        {4, 3, 0.5f});
    struct Case {
        const char* what;
        glm::vec3 from, to;
        const glm::mat4* box;
        float radius;
        bool cuts;
    };
    const Case cases[] = {
        {"straight through", {0, 1, -5}, {0, 1, 5}, &wall, 0.0f, true},
        {"from high above, down onto a point behind it", {0, 15, -14}, {0, 1, 4}, &wall, 0.0f, true},
        {"over its top", {0, 15, -14}, {0, 4, 6}, &wall, 0.0f, false},
        {"ends in front of it", {0, 1, -5}, {0, 1, 1.5f}, &wall, 0.0f, false},
        {"starts behind it", {0, 1, 2.5f}, {0, 1, 6}, &wall, 0.0f, false},
        {"passes beside it", {2.3f, 1, -5}, {2.3f, 1, 5}, &wall, 0.0f, false},
        {"passes beside it, within the radius", {2.3f, 1, -5}, {2.3f, 1, 5}, &wall, 0.4f, true},
        {"ends within the radius in front of it", {0, 1, -5}, {0, 1, 1.6f}, &wall, 0.2f, true},
        {"along a side, never inside", {2.5f, 1, -5}, {2.5f, 1, 5}, &wall, 0.0f, false},
        {"turned: through its long side", {-5, 1, 3}, {5, 1, 3}, &turned, 0.0f, true},
        {"turned: where it no longer reaches", {0, 1, -5}, {0, 1, -0.5f}, &turned, 0.0f, false},
        {"a line of no length inside it", {0, 1, 2}, {0, 1, 2}, &wall, 0.0f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::SegmentCutsBox(c.from, c.to, *c.box, c.radius), c.cuts) << c.what;
}

}  // namespace
