#pragma once
// A particle effect on an object: muzzle flashes, impacts, coin sparkles, the end lift's burst.
// The game only plays and stops it and asks whether it is still going; the effect keeps its own
// clock so that effects copied and left alone know when their particles are spent.
#include "engine/core/Component.h"

namespace engine {

class ParticleSystem : public Component {
public:
    float duration = 1.0f;   // seconds one play lasts
    bool loop = false;       // plays until stopped
    bool playOnShow = false; // starts by itself each time its object is shown

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float elapsed() const { return elapsed_; }
    int playCount() const { return playCount_; }

    // PENDING: the particles themselves (bursts, lifetime, speed, size and colour over life) and
    // their drawing arrive with the renderer; until then an effect is its clock.

protected:
    void OnShow() override;
    void OnFrame() override;
    void OnHide() override;

private:
    bool playing_ = false;
    float elapsed_ = 0;
    int playCount_ = 0;
};

}  // namespace engine
