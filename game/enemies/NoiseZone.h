#pragma once
// A squeaky floor or a tin-can trap: when the character walks into its trigger it alerts every
// enemy within range, then stays quiet for a while. Level maps place them.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"

namespace engine {
class AudioSource;
}

namespace game {

class NoiseZone : public engine::Component {
public:
    float alert_range = 20.0f;  // enemies strictly closer than this hear it
    float cooldown = 4.0f;      // seconds before it can go off again
    engine::TemplateRef noise_fx;
    engine::ComponentRef<engine::AudioSource> audio_source;  // own, found at creation
    float timer = 0.0f;

    void TriggerNoise();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnTriggerEnter(engine::GameObject& other) override;
};

// The same alert as a command bound in the editor: no trigger, no cooldown.
class NoiseSource : public engine::Component {
public:
    float alert_range = 20.0f;
    engine::TemplateRef noise_fx;
    engine::ComponentRef<engine::AudioSource> audio_source;

    void TriggerNoise();

protected:
    void OnCreate() override;
};

// Alerts every enemy vision strictly within `range` of `pos`, shows the effect above it and
// plays the source.
void MakeNoise(engine::Component& from, float range, const engine::TemplateRef& fx, engine::AudioSource* source);

}  // namespace game
