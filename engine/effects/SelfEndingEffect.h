#pragma once
// Ends an effect copy by itself: once none of the particle systems on its object and below is
// playing, the object is hidden, which is what lets the EffectRecycler hand it out again.
// The check runs late in the frame, so systems started by the copy's show or by whoever spawned
// it in the same frame count as playing. An effect with no playing system ends at its first
// late frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class ParticleSystem;

class SelfEndingEffect : public Component {
public:
    // True while any of the effect's particle systems plays.
    bool anyPlaying() const;

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    // The effect's systems, gathered once: an effect's parts do not change.
    std::vector<ComponentRef<ParticleSystem>> systems_;
};

}  // namespace engine
