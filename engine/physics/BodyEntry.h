#pragma once
// The physics adapter's record of one rigid body: its library body, the colliders that make
// its shape and the triggers that ride on it, and where its object stood at the last sync.
// Kept while the component lives, so a pooled body shown again reuses it. It lives in the scene's
// slab of bodies (BodySlab.h), beside its library body and motion state.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Handle.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class PhysicsScene;
class RigidBody;
class Transform;
class GameObject;
struct ColliderEntry;
class BodyMotionState;

struct BodyEntry {
    BodyEntry();
    ~BodyEntry();

    RigidBody* component = nullptr;
    GameObject* carrier = nullptr;    // the component's object, for the walks and the queries
    Transform* transform = nullptr;  // its transform
    PhysicsScene* scene = nullptr;
    uint32_t slot = 0;                // in the slab
    BodyMotionState* motion = nullptr;  // where a kinematic body is asked to be (in the slot)
    std::unique_ptr<btCompoundShape> compound;  // the shape when several colliders join
    btRigidBody* rb = nullptr;          // the library body (in the slot)
    std::vector<ColliderEntry*> members;    // solid colliders in the order they joined (compound child i)
    std::vector<ColliderEntry*> followers;  // triggers riding on the body
    // The watched children of its object (a child whose subtree carries records): the ones a
    // step's write-back must list. Kept as they become watched or are moved under it; one that
    // left or was destroyed is dropped when met.
    std::vector<Handle> watchedChildren;
    // The library body's frame in the object's frame: the lone collider's centre, or none.
    glm::vec3 offsetPosition{0};
    glm::quat offsetRotation{1, 0, 0, 0};
    // The object's world placement when last synced; a difference is a move made in code.
    glm::vec3 syncedPosition{0};
    glm::quat syncedRotation{1, 0, 0, 0};
    // The component's settings as last applied (drag as last set), for the walks around the
    // step, so they read the record beside the library body and not the component.
    float drag = 0;
    float angularDrag = 0;
    bool kinematic = false;
    bool freezeRotation = false;
    int layer = -1;  // the layer its filter was registered with
    int listIndex = -1;  // in the scene's list of shown bodies
    bool shown = false;
    bool inWorld = false;
    bool shapeDirty = false;  // members changed: rebuild the shape before the body is used
    bool marked = false;      // waiting in the scene's list of bodies to sync before the step
    uint32_t rayStamp = 0;    // the last listed ray that looked at it (a body on two layers is looked at once)
};

}  // namespace engine
