#pragma once
// An engine module that takes part in the frame (physics, animation, rendering). The World
// calls each phase at its place in the frame order; a module overrides what it needs.
namespace engine {

class World;
class GameObject;

class WorldSystem {
public:
    // Where a module runs among the others in each phase, lowest first: the navigation moves
    // its agents' bodies before the physics simulates them, animation and drawing come after.
    static constexpr int kNavigationOrder = 100, kPhysicsOrder = 200, kAnimationOrder = 300, kRenderOrder = 400;

    virtual ~WorldSystem() = default;
    virtual int order() const = 0;
    // After the per-step callbacks of one physics step: simulate it and deliver its contacts.
    virtual void Step(World&, float stepSeconds) {}
    // After the timed sequences: advance animators by the frame's game time, fire their events.
    virtual void Animate(World&, float deltaSeconds) {}
    // Last in the frame, after deferred destruction.
    virtual void Render(World&) {}
    // An object is about to be freed (its components have had their destruction callbacks).
    virtual void ObjectDestroyed(GameObject&) {}
};

}  // namespace engine
