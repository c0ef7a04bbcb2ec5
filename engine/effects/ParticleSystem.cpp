#include "engine/effects/ParticleSystem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {
const bool registered = RegisterComponent<ParticleSystem>("ParticleSystem")
                            .Field("duration", &ParticleSystem::duration)
                            .Field("loop", &ParticleSystem::loop)
                            .Field("playOnShow", &ParticleSystem::playOnShow)
                            .Method("Play", &ParticleSystem::Play)
                            .Method("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0;
    ++playCount_;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::OnShow() {
    if (playOnShow) Play();
}

void ParticleSystem::OnFrame() {
    if (!playing_) return;
    elapsed_ += world().time().deltaTime;
    if (!loop && elapsed_ >= duration) playing_ = false;
}

// A hidden effect is cleared, as its particles would be.
void ParticleSystem::OnHide() { playing_ = false; }

}  // namespace engine
