/*
 * Builds a left-handed camera around a model from the view's framing values and has the scene
 * renderer draw the model through it. Frame only computes and makes no GL call. Draw returns
 * before drawing when there is no model, it is inactive or the rectangle is empty.
 */
#include "engine/render/ModelViewPass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool ModelViewPass::Frame(const ModelView& view, const GameObject& model, const UiRect& screen, ModelViewCamera& out) {
    // Both edges round to the nearest pixel, so rectangles sharing an edge neither overlap nor
    // leave a gap: 10.4 to 20.5 becomes 10 to 21, 11 pixels wide.
    const glm::ivec2 lo(glm::floor(screen.min + 0.5f)), hi(glm::floor(screen.max + 0.5f));
    if (hi.x <= lo.x || hi.y <= lo.y) return false;
    FrameView& f = out.frame;
    f = FrameView{};
    f.origin = lo;
    f.viewport = hi - lo;

    // The camera stands in front of the figure (its +z) and looks back at it.
    const Transform& t = model.transform();
    const glm::vec3 origin = t.position(), front = t.forward(), up = t.up();
    const glm::vec3 aim = origin + up * view.aimHeight;
    f.hasCamera = true;
    f.eye = origin + up * view.height + front * view.distance;
    const glm::vec3 toAim = aim - f.eye;
    // With the eye on the aim point there is no direction to normalise, so the camera looks back
    // against the model's front.
    f.forward = glm::length(toAim) > 1e-5f ? glm::normalize(toAim) : -front;
    f.right = glm::normalize(glm::cross(up, f.forward));
    f.up = glm::cross(f.forward, f.right);
    f.view = glm::lookAtLH(f.eye, f.eye + f.forward, f.up);
    const float aspect = float(f.viewport.x) / float(f.viewport.y);
    // The depth range grows with the camera's distance: 3 units from the aim point gives a reach
    // of 13 and a far plane at 26.
    const float reach = glm::length(toAim) + 10.0f;
    if (view.orthographicSize > 0.0f) {
        const float h = view.orthographicSize, w = h * aspect;
        f.projection = glm::orthoLH_NO(-w, w, -h, h, 0.01f, reach * 2.0f);
    } else {
        const float fov = glm::radians(std::clamp(view.fieldOfView, 1.0f, 170.0f));
        f.projection = glm::perspectiveLH_NO(fov, aspect, 0.05f, reach * 2.0f);
    }
    f.viewProj = f.projection * f.view;

    // The camera was placed from the unturned axes, so this rotation spins the figure in front of
    // it instead of carrying the camera round.
    out.turn = glm::angleAxis(glm::radians(view.TurnDegrees()), up);
    // The game's sun is set for the main camera looking along +z; give the view the same sun
    // relative to its own camera, turned about the figure's up axis.
    glm::vec3 ahead = f.forward - up * glm::dot(f.forward, up);
    ahead = glm::length(ahead) > 1e-5f ? glm::normalize(ahead) : -front;
    const glm::vec3 side = glm::cross(up, ahead);
    const glm::vec3& sun = SceneRenderer::LightDirection();
    out.towardLight = glm::normalize(side * sun.x + up * sun.y + ahead * sun.z);
    return true;
}

void ModelViewPass::Draw(const ModelView& view, glm::ivec2 framebuffer, int& drawCalls) {
    GameObject* model = view.Model();
    if (!model || !model->activeInHierarchy()) return;
    ModelViewCamera camera;
    if (!Frame(view, *model, ScreenRectOf(view.gameObject()), camera)) return;
    scene_.DrawModel(*model, camera.turn, camera.frame, camera.towardLight, drawCalls);
    gl::Viewport(0, 0, framebuffer.x, framebuffer.y);
    gl::Disable(GL_DEPTH_TEST);
}

}  // namespace engine
