#pragma once
// What every drawing pass of a frame shares: the camera's matrices and axes and the size of the
// framebuffer. Made once per frame by the Renderer from the camera tagged "MainCamera", and
// once more for each model shown in a rectangle of the interface (ModelView).
#include <glm/glm.hpp>

namespace engine {

struct FrameView {
    glm::mat4 view{1.0f}, projection{1.0f}, viewProj{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};  // the camera's axes in the world
    glm::ivec2 viewport{1, 1};                                 // drawable pixels
    glm::ivec2 origin{0, 0};                                   // where they start in the framebuffer
    bool hasCamera = false;                                    // false: only the interface is drawn
};

}  // namespace engine
