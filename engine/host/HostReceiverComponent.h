#pragma once
// The host's receiver as a part of the scene: the component on the object through which the
// game's adapter reaches the platform. It stands for the world's receiver (World::host()),
// nullptr on a platform with none.
#include "engine/core/Component.h"

namespace engine {

class HostReceiver;

class HostReceiverComponent : public Component {
public:
    HostReceiver* receiver() const;
};

}  // namespace engine
