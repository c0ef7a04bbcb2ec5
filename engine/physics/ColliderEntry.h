#pragma once
// The physics adapter's record of one collider: how it takes part (static on its own, a part
// of a body's shape, a trigger riding on a body, or not at all), its library shape and object,
// and what it was built from, so that a marked change is told from a mark that changed nothing.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/ColliderShape.h"

class btCollisionShape;
class btCollisionObject;
struct btDbvtNode;

namespace engine {

class PhysicsScene;
class Collider;
class GameObject;
struct BodyEntry;

struct ColliderEntry {
    enum class Mode {
        None,      // not built
        Off,       // an effect (the effects tag): takes no part
        Static,    // its own object, no body (a trigger too)
        Member,    // part of a body's shape
        Follower,  // a trigger on a body: its own object, moved with the body
    };

    ColliderEntry();
    ~ColliderEntry();

    Collider* component = nullptr;
    GameObject* carrier = nullptr;  // the component's object, for the contacts and the queries
    PhysicsScene* scene = nullptr;
    uint32_t slot = 0;
    Mode mode = Mode::None;
    BodyEntry* body = nullptr;  // Member, Follower
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // Static, Follower
    // What the shape was built from.
    ColliderShape builtShape;  // world units
    glm::vec3 builtCenter{0};
    bool builtTrigger = false;
    int layer = -1;  // the layer its own object's filter was registered with
    // Static: the object's world matrix. Member, Follower: the object's matrix relative to the
    // body's object. A difference is a move made in code.
    glm::mat4 placement{1};
    // The shape's frame in the body object's frame (Member, Follower).
    glm::vec3 localPosition{0};
    glm::quat localRotation{1, 0, 0, 0};
    int listIndex = -1;  // in the scene's list of shown colliders
    // Static and solid: its leaf in the scene's tree of static colliders, which the listed rays walk.
    btDbvtNode* staticLeaf = nullptr;
    bool staticLeafSettling = false;  // its broadphase box may still change in the next step
    // Member: filed by its object's layer, so a ray walks only the bodies it can see.
    int filedLayer = -1;
    int filedIndex = -1;
    bool shown = false;
    bool dirty = false;  // waiting in the scene's list to be (re)built
};

}  // namespace engine
