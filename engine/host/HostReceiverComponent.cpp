/*
 * Makes the component known by the name "HostReceiver" and asks the world for its receiver at each
 * call, keeping no copy.
 */
#include "engine/host/HostReceiverComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {
[[maybe_unused]] const bool registered = RegisterComponent<HostReceiverComponent>("HostReceiver");
}  // namespace

HostReceiver* HostReceiverComponent::receiver() const { return world().host(); }

}  // namespace engine
