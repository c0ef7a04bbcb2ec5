/*
 * Turns a tree of objects into lists of instances, uploads them in one buffer and draws them
 * twice: first as depth seen from the light, then shaded with that depth as shadow. For the world,
 * Draw walks the tree, settles which parts fade in front of the focus, commits the batch of still
 * boxes, then sorts, uploads and draws. DrawModel takes the same path for a single subtree,
 * without the batch or the fades. Both fill the same member lists and instance buffer, so one must
 * finish drawing before the other starts to gather.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/render/SceneLook.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/Tint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/FrameView.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPart.h"
#include "engine/render/SceneAttributes.h"
#include "engine/render/SeeThroughFocus.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

namespace {
// Goes into both Shade and the shader's uAmbient, so the two agree. A face turned from the light
// keeps 0.45 of its colour; one facing it gets 0.45 + 0.55 = 1.
constexpr float kAmbient = 0.45f;
// Light from above and a little behind the camera's usual place, so walls facing the player read.
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.55f));

// The scale inside the model matrix changes the normal's length, so the fragment shader normalises
// it again. The shadow position uses the same world point as the picture, which keeps the two
// passes comparable.
const char* kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec3 aTopColor;
layout(location = 8) in float aGrid;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec3 vTopColor;
out vec3 vWorld;
out vec4 vShadow;
out float vGrid;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = mat3(model) * aNormal;
    vColor = aColor;
    vTopColor = aTopColor;
    vWorld = world.xyz;
    vShadow = uLightViewProj * world;
    vGrid = aGrid;
    gl_Position = uViewProj * world;
}
)";
// Top colours go to faces whose normal has y above 0.5, that is, less than 60 degrees from
// straight up. A point outside the shadow map counts as lit. The bias grows from 0.0008 for a face
// turned to the sun to nearly 0.0023 for one edge-on. Fully shadowed ground that faces the sun
// still gets 0.45 + 0.55 * 0.25 = 0.5875 of its colour.
const char* kFragmentBody = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vTopColor;
in vec3 vWorld;
in vec4 vShadow;
in float vGrid;
uniform vec3 uLightDir;
uniform float uAmbient;
uniform highp sampler2D uShadowMap;
uniform float uShadowTexel;
out vec4 fragColor;

// The share of sunlight reaching this point: the four nearest texels of the depth map, each
// compared and then weighed by distance, so shadow edges are smooth rather than stepped.
float Sunlit(float facing) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Faces turned away from the sun need a larger bias against self-shadowing.
    float depth = p.z - (0.0008 + 0.0015 * (1.0 - facing));
    vec2 t = p.xy / uShadowTexel - 0.5;
    vec2 f = fract(t);
    vec2 at = (floor(t) + 0.5) * uShadowTexel;
    float s00 = depth > texture(uShadowMap, at).r ? 0.0 : 1.0;
    float s10 = depth > texture(uShadowMap, at + vec2(uShadowTexel, 0.0)).r ? 0.0 : 1.0;
    float s01 = depth > texture(uShadowMap, at + vec2(0.0, uShadowTexel)).r ? 0.0 : 1.0;
    float s11 = depth > texture(uShadowMap, at + vec2(uShadowTexel)).r ? 0.0 : 1.0;
    return mix(mix(s00, s10, f.x), mix(s01, s11, f.x), f.y);
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 base = n.y > 0.5 ? vTopColor : vColor.rgb;
    if (vGrid > 0.0) {
        // A faint line on every other cell edge of the floor (odd x and z; the start lift's
        // centre, where the camera looks, sits inside a square), one pixel wide at any distance.
        vec2 cell = abs(fract(vWorld.xz * 0.5) - 0.5) * 2.0 / max(fwidth(vWorld.xz), vec2(1e-4));
        float line = 1.0 - clamp(min(cell.x, cell.y), 0.0, 1.0);
        base *= 1.0 - 0.07 * line * vGrid;
    }
    float facing = max(dot(n, uLightDir), 0.0);
    // A quarter of the sun still reaches shadowed ground, so shadows read soft rather than black.
    float sun = facing > 0.0 ? mix(0.25, 1.0, Sunlit(facing)) : 1.0;
    float lit = uAmbient + (1.0 - uAmbient) * facing * sun;
    fragColor = vec4(base * lit, vColor.a);
}
)";

// The shadow pass: depth only, from the light.
const char* kDepthVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";
// The body can be empty: depth is written by the rasteriser, without any output from the shader.
const char* kDepthFragmentBody = R"(
void main() {}
)";

constexpr size_t kInitialInstances = 512;

// Every shape is symmetric across its own x = 0 plane, so a mirrored placement draws the same
// shape unmirrored: this keeps the winding, and with it face culling, right.
glm::mat4 Unmirrored(glm::mat4 model) {
    // A negative determinant means an odd number of mirrored axes. Scale (1, -1, 1) has
    // determinant -1; negating the x column gives (-1, -1, 1), a plain half turn with determinant
    // 1. The position column is left alone.
    if (glm::determinant(glm::mat3(model)) < 0.0f) model[0] = -model[0];
    return model;
}
constexpr int kShadowUnit = 1;  // texture unit 0 stays the other passes' own

}  // namespace

// The range test must come before the array access. Walk relies on it too: it indexes the layers
// directly once this has returned true.
bool SceneRenderer::IsDrawnLayer(int layer) {
    return layer >= 0 && layer < kLayerCount && CurrentSceneLook().layers[static_cast<size_t>(layer)].drawn;
}

// A layer number out of range gives magenta, the same colour a LayerLook has until it is set.
glm::vec3 SceneRenderer::LayerColor(int layer, bool topFace) {
    if (layer < 0 || layer >= kLayerCount) return {1.0f, 0.0f, 1.0f};
    const LayerLook& look = CurrentSceneLook().layers[static_cast<size_t>(layer)];
    return topFace ? look.top : look.side;
}

// The shader's lighting without its shadow term, for the fixed sun. A normal pointing straight up
// meets the light at about 0.838, so it gives 0.45 + 0.55 * 0.838 = 0.91 of the base. The normal
// may have any length except zero, which cannot be normalised.
glm::vec3 SceneRenderer::Shade(const glm::vec3& base, const glm::vec3& normal) {
    const float lit = kAmbient + (1.0f - kAmbient) * std::max(glm::dot(glm::normalize(normal), kLightDirection), 0.0f);
    return base * lit;
}

// Fails with the first error of the programs or the shadow map. From the second program on, an
// early return destroys the half-built renderer, whose destructor tests each GL name before
// deleting it.
Expected<std::unique_ptr<SceneRenderer>> SceneRenderer::Create(bool gles) {
    auto program = BuildShaderProgram("scene", gles, kVertexBody, kFragmentBody);
    if (!program) return Error{program.error()};
    std::unique_ptr<SceneRenderer> r(new SceneRenderer());
    r->program_ = *program;
    auto depth = BuildShaderProgram("scene shadow", gles, kDepthVertexBody, kDepthFragmentBody);
    if (!depth) return Error{depth.error()};
    r->depthProgram_ = *depth;
    auto shadow = ShadowMap::Create();
    if (!shadow) return Error{shadow.error()};
    r->shadow_.emplace(std::move(*shadow));

    r->uViewProj_ = gl::GetUniformLocation(r->program_, "uViewProj");
    r->uLightViewProj_ = gl::GetUniformLocation(r->program_, "uLightViewProj");
    r->uLightDir_ = gl::GetUniformLocation(r->program_, "uLightDir");
    r->uAmbient_ = gl::GetUniformLocation(r->program_, "uAmbient");
    r->uShadowMap_ = gl::GetUniformLocation(r->program_, "uShadowMap");
    r->uShadowTexel_ = gl::GetUniformLocation(r->program_, "uShadowTexel");
    r->uDepthViewProj_ = gl::GetUniformLocation(r->depthProgram_, "uViewProj");

    r->shapes_ = ShapeMeshes::Build();
    gl::GenVertexArrays(1, &r->vao_);
    // The vertex array remembers, for each slot, the buffer bound when its pointer was set. So the
    // shape buffer has to be bound for position and normal, and the instance buffer for the slots
    // after them.
    gl::BindVertexArray(r->vao_);
    gl::GenBuffers(1, &r->shapeVbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, r->shapeVbo_);
    const std::vector<float>& vertices = r->shapes_.vertices;
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = kShapeVertexFloats * sizeof(float);
    gl::EnableVertexAttribArray(SceneAttribute::Position);
    gl::VertexAttribPointer(SceneAttribute::Position, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl::EnableVertexAttribArray(SceneAttribute::Normal);
    gl::VertexAttribPointer(SceneAttribute::Normal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    gl::GenBuffers(1, &r->instanceVbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, r->instanceVbo_);
    r->instanceCapacity_ = kInitialInstances;
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(r->instanceCapacity_ * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    // Divisor 1 moves these slots on once per instance instead of once per vertex. The loop stops
    // before Grid, which stays disabled in this vertex array, so instanced parts show no floor
    // lines.
    for (unsigned slot = SceneAttribute::Model; slot <= SceneAttribute::TopColor; ++slot) {
        gl::EnableVertexAttribArray(slot);
        gl::VertexAttribDivisor(slot, 1);
    }
    r->BindInstances(0);
    gl::BindVertexArray(0);
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);

    r->batch_ = std::make_unique<StaticBatch>();
    for (auto& list : r->opaque_) list.reserve(kInitialInstances / 4);
    r->seeThrough_.reserve(256);  // faded walls and lift parts among them
    r->upload_.reserve(kInitialInstances);
    r->boxes_.reserve(8);
    r->focusPoints_.reserve(8);
    r->candidates_.reserve(256);
    r->fades_.reserve(64);
    return r;
}

// Needs the GL context still current, since the names are deleted here. The tests for zero cover a
// renderer that Create gave up on halfway.
SceneRenderer::~SceneRenderer() {
    batch_.reset();
    if (instanceVbo_) gl::DeleteBuffers(1, &instanceVbo_);
    if (shapeVbo_) gl::DeleteBuffers(1, &shapeVbo_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (depthProgram_) gl::DeleteProgram(depthProgram_);
    if (program_) gl::DeleteProgram(program_);
}

const glm::vec3& SceneRenderer::LightDirection() { return kLightDirection; }

// Clearing keeps the lists' memory, so later gathers of the same size allocate nothing. fades_ is
// left out on purpose: it carries each part's opacity from one frame to the next.
void SceneRenderer::BeginGather() {
    for (auto& list : opaque_) list.clear();
    movingFloor_.clear();
    seeThrough_.clear();
    candidates_.clear();
}

// Decides for each candidate Walk set aside whether it stands between the eye and a focus point,
// moves its opacity one step, and files it as whole or see-through. It has to run before the batch
// is committed and before EndGather, as it still adds to both.
void SceneRenderer::ResolveFades(const FrameView& frame, float seconds) {
    lastFaded_ = 0;
    fadedStill_ = 0;
    // Marks are cleared first and set again by this frame's candidates; an entry left unmarked
    // belongs to a part that was not gathered and is erased at the end.
    for (Fade& fade : fades_) fade.seen = false;
    // Without a focus Walk sets no candidates aside, so nothing is lost by returning here, and
    // parts that were faded are whole again at once.
    if (!focus_) {
        fades_.clear();
        return;
    }
    const float low = std::clamp(focus_->alpha, 0.0f, 1.0f);
    // The full way from 1 down to low takes fadeSeconds. With low 0.3, fadeSeconds 0.5 and a frame
    // of 0.1 s, the step is 0.7 * 0.1 / 0.5 = 0.14. A fadeSeconds of zero or less gives a step of
    // 1, which jumps in one frame.
    const float step = focus_->fadeSeconds > 0.0f ? (1.0f - low) * seconds / focus_->fadeSeconds : 1.0f;
    for (const Candidate& c : candidates_) {
        bool cuts = false;
        for (const glm::vec3& point : focusPoints_)
            if (SegmentCutsBox(frame.eye, point, c.model, focus_->radius)) {
                cuts = true;
                break;
            }
        // The key is the address of the box or material that made the candidate. The linear search
        // stays short because parts that are whole again are dropped from the list.
        auto it = std::find_if(fades_.begin(), fades_.end(), [&](const Fade& f) { return f.key == c.key; });
        float alpha = 1.0f;
        if (it != fades_.end()) {
            it->alpha = cuts ? std::max(low, it->alpha - step) : std::min(1.0f, it->alpha + step);
            it->seen = true;
            alpha = it->alpha;
        } else if (cuts) {
            // A newly covered part takes its first step right away, to 0.86 in the example above.
            // If the step is zero the opacity stays 1, the part is drawn whole and the new entry
            // is dropped at the end.
            alpha = std::max(low, 1.0f - step);
            fades_.push_back({c.key, alpha, true});
        }
        // A whole part goes where Walk would have put it directly: materials by shape, moving
        // boxes as instances, still boxes into the batch.
        if (alpha >= 1.0f) {
            if (!c.box) opaque_[int(c.shape)].push_back({c.model, c.color, c.top});
            else if (c.moves) (c.floor ? movingFloor_ : opaque_[int(MeshShape::Box)]).push_back({c.model, c.color, c.top});
            else batch_->Add(c.box, c.model, glm::vec3(c.color), c.top, c.grid, c.floor);
            continue;
        }
        ++lastFaded_;
        // A faded still box is missing from the batch this frame; Draw adds this count when it
        // commits, to keep room for it.
        if (c.box && !c.moves) ++fadedStill_;
        const glm::vec3 centre(c.model[3]);
        const Instance instance{c.model, glm::vec4(glm::vec3(c.color), c.color.a * alpha), c.top};
        // Depth is measured along the view direction, not as distance to the eye. The last value
        // sets casts, so the part keeps its shadow while it is faded.
        seeThrough_.push_back({glm::dot(centre - frame.eye, frame.forward), c.shape, instance, true});
    }
    // Whole again, or gone with their mini level: forgotten.
    fades_.erase(std::remove_if(fades_.begin(), fades_.end(), [](const Fade& f) { return !f.seen || f.alpha >= 1.0f; }),
                 fades_.end());
}

// Sorting must come before the upload, because DrawParts finds a see-through instance in the
// buffer by its index in this list. Returns the number of instances uploaded, which leaves out the
// boxes in the batch.
int SceneRenderer::EndGather() {
    // Back to front, so each see-through part blends over what lies behind it.
    std::sort(seeThrough_.begin(), seeThrough_.end(),
              [](const SeeThrough& a, const SeeThrough& b) { return a.depth > b.depth; });
    Upload();
    return int(upload_.size());
}

void SceneRenderer::Draw(World& world, const FrameView& frame, int& drawCalls) {
    BeginGather();
    skipInterfaceLayer_ = true;
    batch_->Begin();
    focus_ = SeeThroughFocus::Of(world);
    focusPoints_.clear();
    if (focus_) {
        // The focus points are given in the focus object's own space and are brought into the
        // world here.
        const glm::mat4 at = focus_->transform().localToWorld();
        for (size_t i = 0; i < focus_->points.size(); ++i) {
            const glm::vec3 p(at * glm::vec4(focus_->points[i], 1.0f));
            focusPoints_.push_back(p);
            // A point with a width also gets two side points along the view's right axis, so a
            // wall covering only an edge of the focus still fades. Width 2 puts them 1 to either
            // side; a missing or zero width adds none.
            const float half = i < focus_->widths.size() ? 0.5f * focus_->widths[i] : 0.0f;
            if (half <= 0.0f) continue;
            focusPoints_.push_back(p - frame.right * half);
            focusPoints_.push_back(p + frame.right * half);
        }
    }
    const Place origin{glm::mat4(1.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f), false};
    for (size_t i = 0; i < world.rootCount(); ++i) Walk(*world.root(i), origin, frame);
    // Unscaled time is used, so the speed of the fades does not follow the world's time scale.
    ResolveFades(frame, world.time().unscaledDeltaTime);
    // Room for every still box, the faded ones too, so one coming back whole takes nothing.
    batch_->Commit(size_t(batch_->boxCount()) + fadedStill_);
    lastInstances_ = EndGather();
    shadow_->Fit(frame, kLightDirection);
    DrawGathered(frame, kLightDirection, true, false, drawCalls);
}

// Draws one subtree into the rectangle of `frame`, with its own light direction. It overwrites the
// lists and the shadow map left by Draw, and it lets objects on the interface layer through, which
// Draw skips.
void SceneRenderer::DrawModel(GameObject& root, const glm::quat& turn, const FrameView& frame,
                              const glm::vec3& towardLight, int& drawCalls) {
    BeginGather();
    skipInterfaceLayer_ = false;
    focus_ = nullptr;  // a model in the interface has nothing in front of it
    // The turn goes about the model's own origin, after its parent's placement.
    const glm::vec3 pivot = root.transform().position();
    const GameObject* parent = root.parent();
    const glm::mat4 parentWorld = parent ? parent->transform().localToWorld() : glm::mat4(1.0f);
    const glm::quat parentRotation = parent ? parent->transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 parentScale = parent ? parent->transform().lossyScale() : glm::vec3(1.0f);
    // Moves the pivot to the origin, turns, and moves it back. With the pivot at (3, 0, 0) and a
    // quarter turn about y, the pivot stays put while a point at (4, 0, 0) goes to (3, 0, -1).
    const glm::mat4 turned = glm::translate(glm::mat4(1.0f), pivot) * glm::mat4_cast(turn) * glm::translate(glm::mat4(1.0f), -pivot);
    // Marked as moving: nothing of a model goes into the level's batch, even a box collider.
    const Place origin{turned * parentWorld, glm::normalize(turn * parentRotation), parentScale, true};
    Walk(root, origin, frame);
    skipInterfaceLayer_ = true;
    lastModelInstances_ = EndGather();
    // With nothing gathered there are no bounds to fit a shadow to, and the depth in the rectangle
    // is left as it was.
    if (lastModelInstances_ == 0) return;
    glm::vec3 centre;
    float radius;
    OpaqueBounds(centre, radius);
    shadow_->FitAround(centre, radius, towardLight);
    DrawGathered(frame, towardLight, false, true, drawCalls);
}

// Finds a box around the instances in opaque_ and returns its centre and half its diagonal. An
// unturned part of scale (2, 4, 6) reaches (1, 2, 3) from its middle, which gives a radius of
// about 3.74.
void SceneRenderer::OpaqueBounds(glm::vec3& centre, float& radius) const {
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const auto& list : opaque_)
        for (const Instance& instance : list) {
            // each shape fills the unit cube: half its columns reach its corners
            const glm::vec3 reach = 0.5f * (glm::abs(glm::vec3(instance.model[0])) + glm::abs(glm::vec3(instance.model[1])) +
                                            glm::abs(glm::vec3(instance.model[2])));
            const glm::vec3 at(instance.model[3]);
            lo = glm::min(lo, at - reach);
            hi = glm::max(hi, at + reach);
        }
    // The limits start inverted and stay so when the lists are empty, as for a model that is
    // see-through throughout. They then collapse to the origin, and the minimum radius of 0.01
    // keeps the shadow volume from having no size.
    if (lo.x > hi.x) lo = hi = glm::vec3(0.0f);
    centre = 0.5f * (lo + hi);
    radius = std::max(0.5f * glm::length(hi - lo), 0.01f);
}

// Runs the shadow pass and the shaded pass over the same uploaded instances. `withBatch` adds the
// level's still boxes and the stencil marks; `clearDepth` lets a model ignore the depth already
// drawn in its rectangle.
void SceneRenderer::DrawGathered(const FrameView& frame, const glm::vec3& towardLight, bool withBatch, bool clearDepth,
                                 int& drawCalls) {
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    // The depth clear further down depends on this as well, since glClear obeys the depth mask.
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    // Every shape is closed: only faces turned to the viewer (or the sun) are drawn.
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);  // the shapes wind counter-clockwise in a right-handed sense; the view is left-handed

    // Shadow pass: the level and the opaque parts, pushed back a little against acne.
    shadow_->Begin();
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    // The first number grows with the slope of the face as the light sees it, the second is a
    // constant push, so steep faces are moved back further.
    gl::PolygonOffset(1.5f, 2.0f);
    gl::UseProgram(depthProgram_);
    gl::UniformMatrix4fv(uDepthViewProj_, 1, GL_FALSE, glm::value_ptr(shadow_->lightViewProj()));
    if (withBatch) drawCalls += batch_->Draw();
    drawCalls += DrawParts(false);
    // Has to be off before the shaded pass, or the visible depths would be shifted too.
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    shadow_->End(frame.origin, frame.viewport);
    if (clearDepth) {
        // Only this rectangle: the rest of the framebuffer keeps what is drawn there.
        gl::Enable(GL_SCISSOR_TEST);
        // glClear ignores the viewport, so the scissor is what limits it to the rectangle.
        gl::Scissor(frame.origin.x, frame.origin.y, frame.viewport.x, frame.viewport.y);
        gl::Clear(GL_DEPTH_BUFFER_BIT);
        gl::Disable(GL_SCISSOR_TEST);
    }

    gl::UseProgram(program_);
    gl::UniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    gl::UniformMatrix4fv(uLightViewProj_, 1, GL_FALSE, glm::value_ptr(shadow_->lightViewProj()));
    gl::Uniform3fv(uLightDir_, 1, glm::value_ptr(towardLight));
    gl::Uniform1f(uAmbient_, kAmbient);
    gl::Uniform1f(uShadowTexel_, 1.0f / float(ShadowMap::kSize));
    gl::Uniform1i(uShadowMap_, kShadowUnit);
    gl::ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    gl::BindTexture(GL_TEXTURE_2D, shadow_->texture());
    // The world's pass marks the floor in the stencil (what shows last at a pixel, the nearest,
    // leaves its mark); see-through parts leave it as it is.
    if (withBatch) {
        // The mark is written only where the depth test passes. The value written comes from the
        // StencilFunc calls made while drawing: 1 for moving floors, 0 for the other opaque parts.
        gl::Enable(GL_STENCIL_TEST);
        gl::StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        gl::StencilMask(0xFF);
    }
    if (withBatch) drawCalls += batch_->Draw(true);
    // Follows the batch because see-through parts blend over what is already in the framebuffer,
    // and the level must be there by then.
    drawCalls += DrawParts(true);
    // DrawParts can leave the stencil mask at 0. It is opened again here, as a later stencil clear
    // would otherwise change nothing.
    gl::StencilMask(0xFF);
    gl::StencilFunc(GL_ALWAYS, 0, 0xFF);
    gl::Disable(GL_STENCIL_TEST);

    // Unbinding the map keeps it from being bound for reading while the next shadow pass draws
    // into it.
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindVertexArray(0);
    gl::Disable(GL_CULL_FACE);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
}

// Visits the tree depth first, handing each child the placement built up so far. An object that is
// inactive, or on the interface layer while that is skipped, takes its whole subtree with it.
void SceneRenderer::Walk(GameObject& object, const Place& parent, const FrameView& frame) {
    if (!object.activeInHierarchy()) return;
    if (skipInterfaceLayer_ && object.layer() == kInterfaceLayer) return;
    const Transform& t = object.transform();
    // The rotation and scale are carried beside the matrix because material parts are built from
    // them separately. Scales multiply axis by axis: a parent's (2, 1, 1) and a child's (3, 1, 1)
    // give (6, 1, 1).
    Place here{parent.world * t.localMatrix(), glm::normalize(parent.rotation * t.localRotation()),
               parent.scale * t.localScale(), parent.moves};

    // One look at the components instead of a search per type.
    const Material* material = nullptr;
    const Tint* tint = nullptr;
    const MeshPart* part = nullptr;
    // One list serves the whole recursion. That works because an object is done with its boxes
    // before its children are visited at the end; visiting them earlier would overwrite the list
    // in use.
    boxes_.clear();
    for (size_t i = 0; i < object.componentCount(); ++i) {
        Component* c = object.component(i);
        // An object may have many boxes, but of materials, tints and mesh parts the first one
        // wins. An Animator or RigidBody marks the object as moving, and its descendants inherit
        // that through `here`.
        if (auto* box = dynamic_cast<BoxCollider*>(c)) boxes_.push_back(box);
        else if (auto* m = dynamic_cast<Material*>(c)) material = material ? material : m;
        else if (auto* tt = dynamic_cast<Tint*>(c)) tint = tint ? tint : tt;
        else if (auto* p = dynamic_cast<MeshPart*>(c)) part = part ? part : p;
        else if (dynamic_cast<Animator*>(c)) here.moves = true;
        else if (dynamic_cast<RigidBody*>(c)) here.moves = true;  // simulated, or kinematic and moved by code
    }

    // Parts on a layer the focus can fade are held back as candidates, since whether they are
    // covered is settled after the walk.
    const bool held = focus_ && focus_->Fades(object.layer());
    if (IsDrawnLayer(object.layer()) && !boxes_.empty()) {
        const glm::vec3 side = LayerColor(object.layer(), false), top = LayerColor(object.layer(), true);
        const LayerLook& look = CurrentSceneLook().layers[static_cast<size_t>(object.layer())];
        const bool grid = look.grid, floor = look.floor;
        for (BoxCollider* box : boxes_) {
            if (!box->enabled()) continue;
            // The shape is a unit cube, so scaling by size makes it fit the collider: size (2, 4,
            // 6) reaches 1, 2 and 3 from the centre.
            const glm::mat4 model = Unmirrored(glm::scale(glm::translate(here.world, box->center), box->size));
            if (held) candidates_.push_back({box, box, model, glm::vec4(side, 1.0f), top, MeshShape::Box, here.moves, grid, floor});
            else if (here.moves) (floor ? movingFloor_ : opaque_[int(MeshShape::Box)]).push_back({model, glm::vec4(side, 1.0f), top});
            else batch_->Add(box, model, side, top, grid, floor);
        }
    }
    if (material && material->enabled()) {
        // The hit flash whitens the part while it lasts.
        const float flash = std::clamp(material->Flash(), 0.0f, 1.0f);
        // A flash of 0.25 turns red (1, 0, 0) into (1, 0.25, 0.25). The tint multiplies
        // afterwards, so it also colours a part that is fully white.
        glm::vec3 color = glm::mix(glm::vec3(material->color), glm::vec3(1.0f), flash);
        // An animated tint (a lamp turning red, a panel fading) multiplies in.
        if (tint && tint->enabled()) color *= glm::vec3(tint->color);
        const glm::vec3 position(here.world[3]);
        // Built from position, rotation and scale instead of here.world, so a turned child of an
        // unevenly scaled parent is not skewed.
        const glm::mat4 model =
            Unmirrored(glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(here.rotation), here.scale));
        const MeshShape shape = part ? part->shape : MeshShape::Box;
        const Instance instance{model, glm::vec4(color, material->color.a), color};
        // Only an opaque material can become a candidate; one with alpha below 1 goes straight to
        // the see-through list. The null box tells ResolveFades to file the part by its shape when
        // it is whole.
        if (held && material->color.a >= 1.0f) candidates_.push_back({material, nullptr, model, instance.color, color, shape, true, false, false});
        else if (material->color.a < 1.0f) seeThrough_.push_back({glm::dot(position - frame.eye, frame.forward), shape, instance});
        else opaque_[int(shape)].push_back(instance);
    }
    for (size_t i = 0; i < object.childCount(); ++i) Walk(*object.child(i), here, frame);
}

// The order here is a contract with DrawParts, which counts through the buffer the same way:
// opaque lists by shape, moving floors, see-through parts. Opaque lists of 3 and 2, one floor and
// 4 see-through parts start at 0, 3, 5 and 6.
void SceneRenderer::Upload() {
    upload_.clear();
    for (const auto& list : opaque_) upload_.insert(upload_.end(), list.begin(), list.end());
    upload_.insert(upload_.end(), movingFloor_.begin(), movingFloor_.end());
    for (const SeeThrough& s : seeThrough_) upload_.push_back(s.instance);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Grows to at least double: from 512, a need of 600 gives 1024 and a need of 3000 gives 3000.
    // It does not shrink.
    if (upload_.size() > instanceCapacity_) instanceCapacity_ = std::max(upload_.size(), instanceCapacity_ * 2);
    // A fresh store each frame, so the driver never waits for last frame's draws to finish.
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_ * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    if (!upload_.empty())
        gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(upload_.size() * sizeof(Instance)), upload_.data());
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);
}

// The instanced draw call used here has no argument for a first instance, so the pointers are
// moved instead: with firstInstance 3, a draw's instance 0 reads the fourth one in the buffer.
// vao_ must be bound, because the pointers are stored in it.
void SceneRenderer::BindInstances(size_t firstInstance) const {
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei stride = sizeof(Instance);
    auto at = [firstInstance](size_t offset) { return reinterpret_cast<void*>(firstInstance * sizeof(Instance) + offset); };
    for (unsigned c = 0; c < 4; ++c)
        gl::VertexAttribPointer(SceneAttribute::Model + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, model) + c * sizeof(glm::vec4)));
    gl::VertexAttribPointer(SceneAttribute::Color, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    gl::VertexAttribPointer(SceneAttribute::TopColor, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, topColor)));
}

// Draws what Upload stored and returns the number of draw calls. `first` must advance by the size
// of each list drawn, or the later lists would read the wrong instances.
int SceneRenderer::DrawParts(bool withSeeThrough) {
    int calls = 0;
    gl::BindVertexArray(vao_);
    size_t first = 0;
    gl::StencilFunc(GL_ALWAYS, 0, 0xFF);
    for (int s = 0; s < kShapeCount; ++s) {
        const size_t count = opaque_[s].size();
        if (count == 0) continue;
        BindInstances(first);
        const ShapeRange& range = shapes_.ranges[s];
        gl::DrawArraysInstanced(GL_TRIANGLES, range.first, range.count, GLsizei(count));
        ++calls;
        first += count;
    }
    if (!movingFloor_.empty()) {
        // Marks moving floor boxes with 1 while the stencil test is on; the reference goes back to
        // 0 after the draw.
        gl::StencilFunc(GL_ALWAYS, 1, 0xFF);
        BindInstances(first);
        const ShapeRange& range = shapes_.of(MeshShape::Box);
        gl::DrawArraysInstanced(GL_TRIANGLES, range.first, range.count, GLsizei(movingFloor_.size()));
        ++calls;
        first += movingFloor_.size();
        gl::StencilFunc(GL_ALWAYS, 0, 0xFF);
    }
    if (seeThrough_.empty()) return calls;
    if (!withSeeThrough) {
        // The shadow pass: walls faded for the focus still cast their shadows.
        for (size_t i = 0; i < seeThrough_.size();) {
            // A run joins neighbours that agree in both shape and casts, so a run is either drawn
            // whole or passed over whole.
            size_t end = i + 1;
            while (end < seeThrough_.size() && seeThrough_[end].shape == seeThrough_[i].shape &&
                   seeThrough_[end].casts == seeThrough_[i].casts)
                ++end;
            if (seeThrough_[i].casts) {
                BindInstances(first + i);
                const ShapeRange& range = shapes_.of(seeThrough_[i].shape);
                gl::DrawArraysInstanced(GL_TRIANGLES, range.first, range.count, GLsizei(end - i));
                ++calls;
            }
            i = end;
        }
        return calls;
    }
    // Blended over the opaque world, tested against its depth but not hiding each other.
    gl::Enable(GL_BLEND);
    // Alpha has factors of its own so that an opaque framebuffer stays opaque: a part of alpha 0.5
    // over alpha 1 gives 0.5 + 1 * 0.5 = 1.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    gl::StencilMask(0x00);
    // Culling keeps to the near side of each part, or a plate would lay two layers of its colour.
    // Neighbours in the sorted order that share a shape go in one draw.
    for (size_t i = 0; i < seeThrough_.size();) {
        // Two runs of the same shape with another shape between them stay separate draws, as
        // joining them would break the back-to-front order.
        size_t end = i + 1;
        while (end < seeThrough_.size() && seeThrough_[end].shape == seeThrough_[i].shape) ++end;
        BindInstances(first + i);
        const ShapeRange& range = shapes_.of(seeThrough_[i].shape);
        gl::DrawArraysInstanced(GL_TRIANGLES, range.first, range.count, GLsizei(end - i));
        ++calls;
        i = end;
    }
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    return calls;
}

}  // namespace engine
