#include "engine/physics/PhysicsDispatch.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {
namespace {

// Destruction is deferred to the end of the frame; an object on its way out hears no more.
bool Alive(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->isDestroyed()) return false;
    return true;
}

}  // namespace

void PhysicsDispatch::Deliver(const std::vector<ContactEvent>& events, const PhysicsScene& scene) {
    // By index: handlers may take colliders out, which queues more ends for the next step but
    // never touches this list.
    for (size_t i = 0; i < events.size(); ++i) {
        const ContactEvent& e = events[i];
        if (!scene.Listening(e.receiver)) continue;
        GameObject* colliderObject = e.receiver.colliderObject.get();
        if (!colliderObject) continue;
        if (!DeliverTo(*colliderObject, e, scene)) continue;
        GameObject* bodyObject = e.receiver.bodyObject.get();
        if (bodyObject && bodyObject != colliderObject) DeliverTo(*bodyObject, e, scene);
    }
}

bool PhysicsDispatch::DeliverTo(GameObject& object, const ContactEvent& e, const PhysicsScene& scene) {
    if (!Alive(object)) return true;
    // By index: a handler may add components.
    for (size_t k = 0; k < object.componentCount(); ++k) {
        Component& c = *object.component(k);
        if (!c.shown_ || c.pendingDestroy_) continue;
        switch (e.kind) {
            case ContactEvent::Kind::Begin: c.OnContactBegin(e.contact); break;
            case ContactEvent::Kind::End: c.OnContactEnd(e.contact); break;
            case ContactEvent::Kind::TriggerEnter:
                if (GameObject* other = e.contact.other.get()) c.OnTriggerEnter(*other);
                break;
        }
        if (!scene.Listening(e.receiver)) return false;
        if (!Alive(object)) return true;
    }
    return true;
}

}  // namespace engine
