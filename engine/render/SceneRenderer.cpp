#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/animation/Tint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/FrameView.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPart.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

namespace {
constexpr float kAmbient = 0.45f;
// Light from above and a little behind the camera's usual place, so walls facing the player read.
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.55f));

const char* kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec3 vNormal;
void main() {
    vNormal = mat3(uModel) * aNormal;
    gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
)";
const char* kFragmentBody = R"(
in vec3 vNormal;
uniform vec3 uColor;
uniform vec3 uTopColor;
uniform vec3 uLightDir;
uniform float uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 base = n.y > 0.5 ? uTopColor : uColor;
    float lit = uAmbient + (1.0 - uAmbient) * max(dot(n, uLightDir), 0.0);
    fragColor = vec4(base * lit, 1.0);
}
)";

// A unit cube centred on the origin: position and face normal per vertex.
constexpr float kCube[] = {
    // +x
    0.5f, -0.5f, -0.5f, 1, 0, 0, 0.5f, 0.5f, -0.5f, 1, 0, 0, 0.5f, 0.5f, 0.5f, 1, 0, 0,
    0.5f, -0.5f, -0.5f, 1, 0, 0, 0.5f, 0.5f, 0.5f, 1, 0, 0, 0.5f, -0.5f, 0.5f, 1, 0, 0,
    // -x
    -0.5f, -0.5f, 0.5f, -1, 0, 0, -0.5f, 0.5f, 0.5f, -1, 0, 0, -0.5f, 0.5f, -0.5f, -1, 0, 0,
    -0.5f, -0.5f, 0.5f, -1, 0, 0, -0.5f, 0.5f, -0.5f, -1, 0, 0, -0.5f, -0.5f, -0.5f, -1, 0, 0,
    // +y
    -0.5f, 0.5f, -0.5f, 0, 1, 0, -0.5f, 0.5f, 0.5f, 0, 1, 0, 0.5f, 0.5f, 0.5f, 0, 1, 0,
    -0.5f, 0.5f, -0.5f, 0, 1, 0, 0.5f, 0.5f, 0.5f, 0, 1, 0, 0.5f, 0.5f, -0.5f, 0, 1, 0,
    // -y
    -0.5f, -0.5f, 0.5f, 0, -1, 0, -0.5f, -0.5f, -0.5f, 0, -1, 0, 0.5f, -0.5f, -0.5f, 0, -1, 0,
    -0.5f, -0.5f, 0.5f, 0, -1, 0, 0.5f, -0.5f, -0.5f, 0, -1, 0, 0.5f, -0.5f, 0.5f, 0, -1, 0,
    // +z
    -0.5f, -0.5f, 0.5f, 0, 0, 1, 0.5f, -0.5f, 0.5f, 0, 0, 1, 0.5f, 0.5f, 0.5f, 0, 0, 1,
    -0.5f, -0.5f, 0.5f, 0, 0, 1, 0.5f, 0.5f, 0.5f, 0, 0, 1, -0.5f, 0.5f, 0.5f, 0, 0, 1,
    // -z
    0.5f, -0.5f, -0.5f, 0, 0, -1, -0.5f, -0.5f, -0.5f, 0, 0, -1, -0.5f, 0.5f, -0.5f, 0, 0, -1,
    0.5f, -0.5f, -0.5f, 0, 0, -1, -0.5f, 0.5f, -0.5f, 0, 0, -1, 0.5f, 0.5f, -0.5f, 0, 0, -1,
};
constexpr int kCubeVertices = 36;
constexpr int kRoundSegments = 16;
constexpr int kSphereRings = 8;

void PushVertex(std::vector<float>& out, const glm::vec3& p, const glm::vec3& n) {
    out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}
// A flat-shaded triangle: one facet normal for its three corners, facing away from the centre.
void PushFacet(std::vector<float>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-8f) return;
    n = glm::normalize(n);
    if (glm::dot(n, (a + b + c) / 3.0f) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    PushVertex(out, a, n);
    PushVertex(out, b, n);
    PushVertex(out, c, n);
}
void BuildCylinder(std::vector<float>& out) {
    for (int i = 0; i < kRoundSegments; ++i) {
        const float a0 = glm::two_pi<float>() * float(i) / kRoundSegments;
        const float a1 = glm::two_pi<float>() * float(i + 1) / kRoundSegments;
        const glm::vec3 p0(0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)), p1(0.5f * std::cos(a1), 0, 0.5f * std::sin(a1));
        const glm::vec3 up(0, 0.5f, 0);
        PushFacet(out, p0 - up, p1 - up, p1 + up);
        PushFacet(out, p0 - up, p1 + up, p0 + up);
        PushFacet(out, up, p0 + up, p1 + up);
        PushFacet(out, -up, p1 - up, p0 - up);
    }
}
void BuildSphere(std::vector<float>& out) {
    auto at = [](int ring, int seg) {
        const float polar = glm::pi<float>() * float(ring) / kSphereRings;
        const float around = glm::two_pi<float>() * float(seg) / kRoundSegments;
        return 0.5f * glm::vec3(std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around));
    };
    for (int r = 0; r < kSphereRings; ++r)
        for (int s = 0; s < kRoundSegments; ++s) {
            PushFacet(out, at(r, s), at(r + 1, s), at(r + 1, s + 1));
            PushFacet(out, at(r, s), at(r + 1, s + 1), at(r, s + 1));
        }
}

}  // namespace

bool SceneRenderer::IsDrawnLayer(int layer) {
    return layer == Layer::Ground || layer == Layer::Wall || layer == Layer::Cover || layer == Layer::Slope;
}

glm::vec3 SceneRenderer::LayerColor(int layer, bool topFace) {
    switch (layer) {
        case Layer::Ground: return {0.78f, 0.75f, 0.70f};                                  // light warm grey
        case Layer::Wall: return topFace ? glm::vec3(0.52f, 0.57f, 0.64f) : glm::vec3(0.24f, 0.28f, 0.34f);
        case Layer::Cover: return {0.50f, 0.46f, 0.28f};                                   // wood / olive
        case Layer::Slope: return {0.86f, 0.84f, 0.80f};                                   // a lighter floor
        default: return {1.0f, 0.0f, 1.0f};
    }
}

glm::vec3 SceneRenderer::Shade(const glm::vec3& base, const glm::vec3& normal) {
    const float lit = kAmbient + (1.0f - kAmbient) * std::max(glm::dot(glm::normalize(normal), kLightDirection), 0.0f);
    return base * lit;
}

Expected<std::unique_ptr<SceneRenderer>> SceneRenderer::Create(bool gles) {
    auto program = BuildShaderProgram("scene", gles, kVertexBody, kFragmentBody);
    if (!program) return Error{program.error()};
    std::unique_ptr<SceneRenderer> r(new SceneRenderer());
    r->program_ = *program;
    r->uViewProj_ = gl::GetUniformLocation(r->program_, "uViewProj");
    r->uModel_ = gl::GetUniformLocation(r->program_, "uModel");
    r->uColor_ = gl::GetUniformLocation(r->program_, "uColor");
    r->uTopColor_ = gl::GetUniformLocation(r->program_, "uTopColor");
    r->uLightDir_ = gl::GetUniformLocation(r->program_, "uLightDir");
    r->uAmbient_ = gl::GetUniformLocation(r->program_, "uAmbient");

    gl::GenVertexArrays(1, &r->vao_);
    gl::BindVertexArray(r->vao_);
    gl::GenBuffers(1, &r->vbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, r->vbo_);
    std::vector<float> vertices(std::begin(kCube), std::end(kCube));
    r->shapes_[int(MeshShape::Box)] = {0, kCubeVertices};
    BuildCylinder(vertices);
    r->shapes_[int(MeshShape::Cylinder)] = {kCubeVertices, int(vertices.size() / 6) - kCubeVertices};
    const int sphereFirst = int(vertices.size() / 6);
    BuildSphere(vertices);
    r->shapes_[int(MeshShape::Sphere)] = {sphereFirst, int(vertices.size() / 6) - sphereFirst};
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    gl::BindVertexArray(0);

    r->boxes_.reserve(8);
    return r;
}

SceneRenderer::~SceneRenderer() {
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (program_) gl::DeleteProgram(program_);
}

void SceneRenderer::Draw(World& world, const FrameView& frame, int& drawCalls) {
    drawCalls_ = &drawCalls;
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    gl::DepthMask(GL_TRUE);
    gl::UseProgram(program_);
    gl::UniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    gl::Uniform3fv(uLightDir_, 1, glm::value_ptr(kLightDirection));
    gl::Uniform1f(uAmbient_, kAmbient);
    gl::BindVertexArray(vao_);
    for (size_t i = 0; i < world.rootCount(); ++i) DrawObject(*world.root(i));
    gl::BindVertexArray(0);
    drawCalls_ = nullptr;
}

void SceneRenderer::DrawObject(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    const Transform& t = object.transform();
    if (IsDrawnLayer(object.layer())) {
        boxes_.clear();
        object.GetComponents<BoxCollider>(boxes_);
        if (!boxes_.empty()) {
            const glm::mat4 toWorld = t.localToWorld();
            const glm::vec3 side = LayerColor(object.layer(), false), top = LayerColor(object.layer(), true);
            for (BoxCollider* box : boxes_) {
                if (!box->enabled()) continue;
                Draw(MeshShape::Box, glm::scale(glm::translate(toWorld, box->center), box->size), side, top);
            }
        }
    }
    if (const Material* material = object.GetComponent<Material>(); material && material->enabled()) {
        // The hit flash whitens the part while it lasts.
        const float flash = std::clamp(material->GetFloat("_GitHitSW"), 0.0f, 1.0f);
        glm::vec3 color = glm::mix(glm::vec3(material->color), glm::vec3(1.0f), flash);
        // An animated tint (a lamp turning red, a panel fading) multiplies in.
        if (const Tint* tint = object.GetComponent<Tint>(); tint && tint->enabled()) color *= glm::vec3(tint->color);
        const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()),
                                           t.lossyScale());
        const MeshPart* part = object.GetComponent<MeshPart>();
        Draw(part ? part->shape : MeshShape::Box, model, color, color);
    }
    for (size_t i = 0; i < object.childCount(); ++i) DrawObject(*object.child(i));
}

void SceneRenderer::Draw(MeshShape shape, const glm::mat4& model, const glm::vec3& color, const glm::vec3& topColor) {
    gl::UniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
    gl::Uniform3fv(uColor_, 1, glm::value_ptr(color));
    gl::Uniform3fv(uTopColor_, 1, glm::value_ptr(topColor));
    const ShapeRange range = shapes_[int(shape)];
    gl::DrawArrays(GL_TRIANGLES, range.first, range.count);
    ++*drawCalls_;
}

}  // namespace engine
