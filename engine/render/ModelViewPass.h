#pragma once
// Draws the model of a ModelView into the view's rectangle of the framebuffer, for the
// interface pass: its own camera (from the view's framing), the scene's shader and shadow map,
// the sun where it stands relative to the main camera in the game (behind the viewer, up and to
// the left), the model turned by the view's turn. Only the rectangle's depth is cleared, so the
// interface under it stays and the model's parts hide one another correctly.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/FrameView.h"
#include "engine/ui/UiRect.h"

namespace engine {

class GameObject;
class ModelView;
class SceneRenderer;

// What the view's camera makes of a rectangle: the frame to draw through and the model's turn.
struct ModelViewCamera {
    FrameView frame;
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 towardLight{0.0f, 1.0f, 0.0f};
};

class ModelViewPass {
public:
    explicit ModelViewPass(SceneRenderer& scene) : scene_(scene) {}

    // The camera for `model` seen by `view` in the screen rectangle `screen` (pixels). False
    // when the rectangle has no pixels.
    static bool Frame(const ModelView& view, const GameObject& model, const UiRect& screen, ModelViewCamera& out);

    // Draws the view's model (when it has one and it is shown) and puts the viewport back over
    // the whole `framebuffer`. Depth test, culling and blending are left off.
    void Draw(const ModelView& view, glm::ivec2 framebuffer, int& drawCalls);

private:
    SceneRenderer& scene_;
};

}  // namespace engine
