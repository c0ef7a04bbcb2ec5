#pragma once
// The opaque world and the see-through parts in it, lit by one directional light (with its
// shadow map) plus ambient, flat-shaded.
//  - Level geometry: box colliders on the Ground, Wall, Cover and Slope layers, by their
//    layer's colour (air walls stay invisible). Boxes that never move are baked into one
//    StaticBatch; boxes under an Animator or a RigidBody are drawn as parts.
//  - Parts: every object with a Material, as a box of its lossy scale or the MeshPart shape it
//    names (its hit flash, the SceneLook's float, whitens it; a Tint multiplies in), one instanced draw
//    per shape. Parts whose colour alpha is below 1 are drawn last, blended, back to front.
//  - See-through walls: with a SeeThroughFocus shown, the boxes and parts on its layers that
//    stand between the eye and one of its points fade to its alpha (smoothly, on real time) and
//    are drawn with the see-through parts while they are faded, still casting their shadow.
//  - The floor mask: the colour pass of the world leaves stencil 1 where the floor (the look's
//    floor layers) is what shows, 0 elsewhere, for the pictures that lie on the floor only.
// A frame is a shadow pass (batch and opaque parts into the depth map) and then the colour
// pass; steady play allocates nothing. Objects on the UI layer, with everything under them,
// are left out of the world: they are models shown by the interface (DrawModel).
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Expected.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/ShapeMeshes.h"
#include "engine/render/StaticBatch.h"

namespace engine {

class BoxCollider;
class GameObject;
class World;
struct FrameView;
enum class MeshShape;

class SceneRenderer {
public:
    static Expected<std::unique_ptr<SceneRenderer>> Create(bool gles);
    ~SceneRenderer();

    // Draws with depth test on; leaves depth writes on, blending off, the default texture unit
    // active and the framebuffer and viewport as it found them. Adds its draw calls to `drawCalls`.
    void Draw(World& world, const FrameView& frame, int& drawCalls);

    // One model on its own, for a view of the interface: `root` and everything under it (its
    // layer does not matter), placed by `turn` about its origin, seen through `frame` into the
    // rectangle frame.origin + frame.viewport, whose depth is cleared first. Lit by the sun from
    // `towardLight`, with the shadow map fitted around the model's parts, so its parts shade
    // one another as in the game. Leaves the same GL state as Draw, with the viewport at the
    // rectangle.
    void DrawModel(GameObject& root, const glm::quat& turn, const FrameView& frame, const glm::vec3& towardLight,
                   int& drawCalls);

    // The direction toward the sun in the world, with the main camera looking along +z.
    static const glm::vec3& LightDirection();

    // The colours the scene is painted with, for checks on the picture: Shade is the lit colour
    // of a face out of any shadow.
    static glm::vec3 LayerColor(int layer, bool topFace);
    static glm::vec3 Shade(const glm::vec3& base, const glm::vec3& normal);
    static bool IsDrawnLayer(int layer);

    // What the last Draw did, for checks and benchmarks.
    int staticBoxes() const { return batch_->boxCount(); }
    int staticRebuilds() const { return batch_->rebuilds(); }
    int partInstances() const { return lastInstances_; }
    int modelInstances() const { return lastModelInstances_; }
    int fadedBoxes() const { return lastFaded_; }  // boxes and parts drawn faded by the focus

private:
    // One part or moving box: what the scene shader reads per instance.
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec3 topColor;
        float unused = 0.0f;
    };
    struct SeeThrough {
        float depth;  // along the camera's forward axis
        MeshShape shape;
        Instance instance;
        bool casts = false;  // a faded wall keeps its shadow
    };
    // A box or part on one of the focus's layers, held back until the walk is done and the
    // lines to the focus are known.
    struct Candidate {
        const void* key;  // the collider or the material: what its fade is kept by
        const BoxCollider* box;
        glm::mat4 model;
        glm::vec4 color;
        glm::vec3 top;
        MeshShape shape;
        bool moves, grid, floor;
    };
    struct Fade {
        const void* key;
        float alpha;
        bool seen;
    };
    // Where the walk is: the parent's world matrix and, for parts, its rotation and lossy scale.
    struct Place {
        glm::mat4 world;
        glm::quat rotation;
        glm::vec3 scale;
        bool moves;  // under an Animator or a body
    };

    SceneRenderer() = default;
    void BeginGather();
    // Routes the held-back boxes and parts: whole ones as usual, faded ones see-through.
    void ResolveFades(const FrameView& frame, float seconds);
    void Walk(GameObject& object, const Place& parent, const FrameView& frame);
    // Sorts the see-through parts and uploads every instance; returns how many.
    int EndGather();
    void Upload();
    // The shadow pass, then the colour pass into frame.origin + frame.viewport.
    void DrawGathered(const FrameView& frame, const glm::vec3& towardLight, bool withBatch, bool clearDepth,
                      int& drawCalls);
    // The centre and radius of a sphere around this frame's opaque parts.
    void OpaqueBounds(glm::vec3& centre, float& radius) const;
    int DrawParts(bool withSeeThrough);
    void BindInstances(size_t firstInstance) const;

    unsigned program_ = 0, depthProgram_ = 0, vao_ = 0, shapeVbo_ = 0, instanceVbo_ = 0;
    int uViewProj_ = -1, uLightViewProj_ = -1, uLightDir_ = -1, uAmbient_ = -1, uShadowMap_ = -1, uShadowTexel_ = -1;
    int uDepthViewProj_ = -1;
    ShapeMeshes shapes_;
    std::unique_ptr<StaticBatch> batch_;
    std::optional<ShadowMap> shadow_;

    std::vector<Instance> opaque_[kShapeCount];  // this frame's, kept between frames
    std::vector<Instance> movingFloor_;          // boxes of floor that move (a lift's): the floor mask's too
    std::vector<SeeThrough> seeThrough_;
    std::vector<Instance> upload_;                // all of them in draw order
    size_t instanceCapacity_ = 0;                 // instances the GL buffer holds
    int lastInstances_ = 0, lastModelInstances_ = 0;
    bool skipInterfaceLayer_ = true;  // the world's walk leaves UI-layer models out
    std::vector<BoxCollider*> boxes_;  // scratch
    // The focus of this frame's walk (none: nothing is held back), its points in the world.
    const class SeeThroughFocus* focus_ = nullptr;
    std::vector<glm::vec3> focusPoints_;
    std::vector<Candidate> candidates_;
    std::vector<Fade> fades_;  // the boxes and parts not whole, kept between frames
    int lastFaded_ = 0;
    size_t fadedStill_ = 0;  // of them, still boxes: out of the batch while faded
};

}  // namespace engine
