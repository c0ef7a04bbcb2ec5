/*
 * A null pointer becomes the empty handle; otherwise the object's or component's own handle is
 * stored.
 */
#include "engine/core/Ref.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

ObjectRef::ObjectRef(GameObject* object) : handle_(object ? object->handle() : Handle{}) {}

AnyComponentRef::AnyComponentRef(const Component* component) : handle_(component ? component->handle() : Handle{}) {}

}  // namespace engine
