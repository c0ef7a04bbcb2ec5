#pragma once
// The end lift's trigger: the character walking into the open lift hands its model over to a
// stand-in (a kept copy, LiftStandIn.h) that slides onto the standing point in a quarter
// second while the doors close.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class MapEnd : public engine::Component {
public:
    engine::ObjectRef playerModel;  // the stand-in riding away
    bool Follow = false;            // the copy is sliding in
    glm::vec3 pointPos{0};          // the copy's offset from the standing point when it entered
    float time = 0;                 // 0 -> 1 over the slide; never reset (each lift is a fresh copy)

protected:
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnFrame() override;
};

}  // namespace game
