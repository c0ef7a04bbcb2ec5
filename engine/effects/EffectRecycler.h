#pragma once
// Copies of effect templates that nothing pools (explosions, alert marks, death effects), made
// again and again in a fight. Spawn hands out a finished, hidden copy of the same template
// before it makes a new one, so once every kind has had as many copies as ever play at the
// same time, spawning takes nothing from the heap.
//
// Every copy ends itself: Spawn puts a SelfEndingEffect on a copy whose template has none, so
// a copy is free again once its particles are spent. Copies stay where they were put (under
// the parent given), hidden between uses; a copy destroyed with its parent is forgotten.
//
// One recycler per World, made on first use on an object of its own that survives scene loads
// and goes with the World.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Ref.h"

namespace engine {

class EffectRecycler : public Component {
public:
    static EffectRecycler& Of(World& world);

    // An active copy of `effectTemplate` (a template, or a live object used as one) under
    // `parent` (nullptr: a root), at the world position and rotation given. A reused copy is
    // placed before it is shown again, as a new copy is, so its show-time effects start there.
    GameObject* Spawn(const GameObject& effectTemplate, GameObject* parent, const glm::vec3& position,
                      const glm::quat& rotation);

    // Makes finished, hidden copies of `effectTemplate` under `parent` until it has `count`
    // (playing or hidden): a warm-up while a level is built, so that as many can play at once
    // without a copy in play. Each new copy is shown once (its parts are created) and hidden.
    void WarmUp(const GameObject& effectTemplate, GameObject* parent, size_t count);

    // Copies of `effectTemplate` that still exist, playing or hidden.
    size_t CopyCount(const GameObject& effectTemplate) const;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    struct Kind {
        Handle source;  // generation-checked: a destroyed source never matches a newer object
        std::vector<ObjectRef> copies;
    };
    Kind& KindOf(const GameObject& effectTemplate);
    static GameObject* TakeFinished(Kind& kind);
    GameObject* MakeCopy(Kind& kind, const GameObject& effectTemplate, GameObject* parent, const glm::vec3& position,
                         const glm::quat& rotation);

    std::vector<Kind> kinds_;
    static EffectRecycler* instance_;
};

}  // namespace engine
