#pragma once
// The main camera behind the soldier, on the camera: each physics step it eases toward a point
// above him (halfway to his target while he stands and fires, and more slowly then), kept
// within the rooms' span (x in -10..10, z from 0), at his camera distance (grown with his
// scale) and his camera angle. A blast near him shakes it a little (ShakeFrom): an offset that
// swings and dies away on real time, laid over the followed place after the frame's steps and
// taken off again before the next, so the follow itself never drifts.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class MoveController;

class CameraFollow : public engine::Component {
public:
    // The camera made last (the main scene has one).
    static CameraFollow* instance;

    engine::ObjectRef target;  // the soldier; when empty, the game's player

    // A blast at `at`: the shake starts at kShakeAmplitude within kShakeNear of the soldier and
    // fades to nothing at kShakeFar; a stronger shake than the one running takes over.
    void ShakeFrom(const glm::vec3& at);
    float shakeAmplitude() const { return amplitude_; }
    // The offset laid over the followed place this frame (zero once the shake has died away).
    const glm::vec3& shakeOffset() const { return applied_; }

    static constexpr float kShakeAmplitude = 0.25f;  // metres
    static constexpr float kShakeNear = 6.0f;
    static constexpr float kShakeFar = 20.0f;
    static constexpr float kShakeHalfLife = 0.08f;  // real seconds

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void OnStep() override;
    void OnLateFrame() override;

private:
    MoveController* Soldier() const;
    float amplitude_ = 0;
    float phase_ = 0;
    glm::vec3 applied_{0};
};

}  // namespace game
