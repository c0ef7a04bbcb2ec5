/*
 * Gathers the particle systems of its object once, then hides the object at the first late frame
 * that finds none alive.
 */
#include "engine/effects/SelfEndingEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"

namespace engine {

namespace {
const bool registered = RegisterComponent<SelfEndingEffect>("SelfEndingEffect");
}

void SelfEndingEffect::OnCreate() {
    std::vector<ParticleSystem*> found;
    gameObject().GetComponentsInChildren(found, true);
    systems_.assign(found.begin(), found.end());
}

// A system whose reference no longer resolves counts as finished, so a destroyed part cannot keep
// the effect shown.
bool SelfEndingEffect::anyPlaying() const {
    for (const ComponentRef<ParticleSystem>& s : systems_)
        // A stopped system still waits for the particles it has out.
        if (ParticleSystem* system = s.get(); system && system->isAlive()) return true;
    return false;
}

void SelfEndingEffect::OnLateFrame() {
    if (!anyPlaying()) gameObject().SetActive(false);
}

}  // namespace engine
