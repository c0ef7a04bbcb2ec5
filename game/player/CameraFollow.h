#pragma once
// The main camera behind the soldier, on the camera: each physics step it eases toward a point
// above him (halfway to his target while he stands and fires, and more slowly then), kept
// within the rooms' span (x in -10..10, z from 0), at his camera distance (grown with his
// scale) and his camera angle.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class MoveController;

class CameraFollow : public engine::Component {
public:
    engine::ObjectRef target;  // the soldier; when empty, the game's player

protected:
    void OnStep() override;

private:
    MoveController* Soldier() const;
};

}  // namespace game
