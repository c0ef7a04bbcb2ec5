#pragma once
// The base of the shapes that take part in physics. A collider takes part while it is shown
// (its object active in the hierarchy and the component enabled); disabling it takes it out at
// once. With a RigidBody on its object or an ancestor it joins that body; with none it is
// static geometry, which still follows its transform when code moves it. Shapes scale with the
// object's lossy scale. A trigger never blocks: it reports entries instead of contacts. A
// collider whose object has the effects tag (LayerTable) collides with nothing and is not seen by queries.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class RigidBody;
class PhysicsScene;
struct ColliderEntry;

class Collider : public Component {
public:
    ~Collider() override;

    // Template fields. Written directly, they are read when the collider is built: set them
    // before it first takes part (in a template, or right after adding it). Once it takes part,
    // change them through the setters, which mark the collider so the change is built before the
    // next step or query (the physics does not compare every collider each step).
    glm::vec3 center{0};  // in the object's local space
    bool isTrigger = false;

    void SetTrigger(bool trigger);
    bool trigger() const { return isTrigger; }
    void SetCenter(const glm::vec3& localCenter);

    // The body on this object or the nearest ancestor (enabled and active), or null.
    RigidBody* attachedBody() const;

    // The shape in world units for an object of this lossy scale (absolute values).
    virtual ColliderShape WorldShape(const glm::vec3& scale) const = 0;

protected:
    void OnShow() override;
    void OnHide() override;
    // A shape's own size was set: rebuilt before the next step or query.
    void ShapeChanged();

private:
    friend class PhysicsScene;
    ColliderEntry* entry_ = nullptr;  // the physics adapter's record, once shown in a world with physics
};

}  // namespace engine
