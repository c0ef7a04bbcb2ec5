#pragma once
// The start lift: from the second mini level of a level on, it rises into place carrying a
// stand-in for the character's model (a kept copy, LiftStandIn.h); when the ride ends the
// stand-in is hidden, the real character is shown where it already stands, and play may begin.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class MapStart : public engine::Component {
public:
    engine::ObjectRef playerPoint;  // the standing point "Point_Player"
    engine::ObjectRef playerModel;  // the stand-in for the character's model on the ride

    void Follow();
    // Events of the arrival clip.
    void OpenDoor();
    void MoveEnd();
};

}  // namespace game
