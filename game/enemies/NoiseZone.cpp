/*
 * Alerts nearby enemies to a position, shows an effect there and plays a sound. Both components
 * end in MakeNoise: NoiseZone gets there from its trigger or by command, NoiseSource by command
 * alone. NoiseZone's timer, advanced every frame, gates the trigger, and the enemies come from the
 * static list that EnemyVision holds.
 */
#include "game/enemies/NoiseZone.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/EffectRecycler.h"
#include "game/enemies/EnemyVision.h"
#include "game/enemies/VisionTarget.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<NoiseZone>("NoiseZone")
                            .Field("alert_range", &NoiseZone::alert_range)
                            .Field("cooldown", &NoiseZone::cooldown)
                            .Field("noise_fx", &NoiseZone::noise_fx)
                            .Method("TriggerNoise", &NoiseZone::TriggerNoise) &&
                        engine::RegisterComponent<NoiseSource>("NoiseSource")
                            .Field("alert_range", &NoiseSource::alert_range)
                            .Field("noise_fx", &NoiseSource::noise_fx)
                            .Method("TriggerNoise", &NoiseSource::TriggerNoise);
}

void MakeNoise(engine::Component& from, float range, const engine::TemplateRef& fx, engine::AudioSource* source) {
    const glm::vec3 pos = from.transform().position();
    for (EnemyVision* vision : EnemyVision::enemy_list)
        if (glm::distance(vision->transform().position(), pos) < range) vision->Alert(pos);
    // The effect and the source are each optional; enemies are alerted either way.
    if (const engine::GameObject* effect = fx.get())
        engine::EffectRecycler::Of(from.world())
            .Spawn(*effect, nullptr, pos + glm::vec3(0, 1, 0), effect->transform().localRotation());
    if (source) source->Play();
}

void NoiseZone::OnCreate() { audio_source = GetComponent<engine::AudioSource>(); }

void NoiseZone::OnFrame() { timer += world().time().deltaTime; }

void NoiseZone::OnTriggerEnter(engine::GameObject& other) {
    // With a cooldown of 4 the timer climbs from -4 and must pass 0, about 4 seconds later. It
    // starts at 0, so nothing triggers until a frame has added time.
    if (timer > 0 && other.GetComponent<VisionTarget>()) TriggerNoise();
}

// A direct call skips the timer test but still restarts the cooldown.
void NoiseZone::TriggerNoise() {
    timer = -cooldown;
    MakeNoise(*this, alert_range, noise_fx, audio_source.get());
}

void NoiseSource::OnCreate() { audio_source = GetComponent<engine::AudioSource>(); }

void NoiseSource::TriggerNoise() { MakeNoise(*this, alert_range, noise_fx, audio_source.get()); }

}  // namespace game
