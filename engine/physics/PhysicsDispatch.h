#pragma once
// Hands the buffered contact and trigger events of a step to components. Their hooks are
// protected; this is the one class of the engine that calls them (a friend of Component).
#include "engine/physics/ContactTracker.h"

namespace engine {

class GameObject;
class PhysicsScene;

class PhysicsDispatch {
public:
    // Delivers every event in order to the components of the receiving collider's object and,
    // when the collider sits on a child of a body, of the body's object. A receiver taken out
    // of the world meanwhile (hidden, pooled, destroyed) gets none of its remaining events.
    static void Deliver(const std::vector<ContactEvent>& events, const PhysicsScene& scene);

private:
    // False once the receiver stopped listening (the caller then skips the rest of the event).
    static bool DeliverTo(GameObject& object, const ContactEvent& event, const PhysicsScene& scene);
};

}  // namespace engine
