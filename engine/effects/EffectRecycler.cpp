/*
 * Keeps one list of copies per template handle and hands hidden ones out again. Spawn finds the
 * template's list through KindOf, takes the first hidden copy TakeFinished meets, and otherwise
 * has MakeCopy instantiate and record one; WarmUp fills the same list ahead of time. Being
 * inactive is the one mark of a free copy, so whatever hides a copy also hands it back.
 */
#include "engine/effects/EffectRecycler.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/SelfEndingEffect.h"

namespace engine {

EffectRecycler* EffectRecycler::instance_ = nullptr;

namespace {
const bool registered = RegisterComponent<EffectRecycler>("EffectRecycler");
}

EffectRecycler& EffectRecycler::Of(World& world) {
    if (instance_ && &instance_->world() == &world) return *instance_;
    GameObject& holder = world.CreateObject("EffectRecycler");
    world.DontDestroyOnLoad(holder);
    return holder.AddComponent<EffectRecycler>();
}

void EffectRecycler::OnCreate() { instance_ = this; }

// A recycler made later, for another World, may already have taken instance_; the test keeps this
// one's end from clearing it.
void EffectRecycler::OnDestroyed() {
    if (instance_ == this) instance_ = nullptr;
}

EffectRecycler::Kind& EffectRecycler::KindOf(const GameObject& effectTemplate) {
    const Handle source = effectTemplate.handle();
    for (Kind& k : kinds_)
        if (k.source == source) return k;
    // The slot of a source that is gone (a live object used as a template and destroyed since)
    // is taken over; its hidden copies can never be asked for again.
    for (Kind& k : kinds_) {
        if (HandleTable<GameObject>::Resolve(k.source)) continue;
        // Hidden copies are destroyed here; one still playing is left to finish, though the list
        // forgets it.
        for (ObjectRef& c : k.copies)
            if (GameObject* copy = c.get(); copy && !copy->activeSelf()) world().Destroy(copy);
        k.copies.clear();
        k.source = source;
        return k;
    }
    // Growing kinds_ can move every Kind, so a reference from KindOf holds only until a later call
    // adds another.
    kinds_.push_back({source, {}});
    return kinds_.back();
}

GameObject* EffectRecycler::TakeFinished(Kind& kind) {
    // An object already marked destroyed may still resolve, hence both tests. The loop below
    // relies on this purge: it uses each pointer without a null check.
    std::erase_if(kind.copies, [](const ObjectRef& c) {
        const GameObject* copy = c.get();
        return !copy || copy->isDestroyed();
    });
    for (ObjectRef& c : kind.copies)
        if (GameObject* copy = c.get(); !copy->activeSelf()) return copy;
    return nullptr;
}

GameObject* EffectRecycler::Spawn(const GameObject& effectTemplate, GameObject* parent, const glm::vec3& position,
                                  const glm::quat& rotation) {
    Kind& kind = KindOf(effectTemplate);
    if (GameObject* copy = TakeFinished(kind)) {
        // Position and rotation are set after the parent, so that the change of parent cannot
        // displace the copy.
        copy->SetParent(parent, false);
        copy->transform().SetPosition(position);
        copy->transform().SetRotation(rotation);
        copy->SetActive(true);
        return copy;
    }
    return MakeCopy(kind, effectTemplate, parent, position, rotation);
}

GameObject* EffectRecycler::MakeCopy(Kind& kind, const GameObject& effectTemplate, GameObject* parent,
                                     const glm::vec3& position, const glm::quat& rotation) {
    GameObject* copy = world().Instantiate(effectTemplate, parent, position, rotation);
    // A live object used as the template may be a hidden part of its owner (a grenade's
    // explosion): the copy itself always plays.
    if (!copy->activeSelf()) copy->SetActive(true);
    if (!copy->GetComponent<SelfEndingEffect>()) copy->AddComponent<SelfEndingEffect>();
    kind.copies.push_back(copy);
    return copy;
}

void EffectRecycler::WarmUp(const GameObject& effectTemplate, GameObject* parent, size_t count) {
    Kind& kind = KindOf(effectTemplate);
    std::erase_if(kind.copies, [](const ObjectRef& c) {
        const GameObject* copy = c.get();
        return !copy || copy->isDestroyed();
    });
    // Room for every copy, so that a later Spawn never grows the list either.
    kind.copies.reserve(count);
    // Playing copies count too: with a count of 4 and one surviving copy, three are made; with
    // five surviving, none.
    while (kind.copies.size() < count)
        MakeCopy(kind, effectTemplate, parent, glm::vec3(0), glm::quat(1, 0, 0, 0))->SetActive(false);
}

// Unlike KindOf, this adds no slot for an unknown template, and it skips dead entries instead of
// erasing them.
size_t EffectRecycler::CopyCount(const GameObject& effectTemplate) const {
    const Handle source = effectTemplate.handle();
    for (const Kind& k : kinds_)
        if (k.source == source)
            return static_cast<size_t>(std::count_if(k.copies.begin(), k.copies.end(), [](const ObjectRef& c) {
                const GameObject* copy = c.get();
                return copy && !copy->isDestroyed();
            }));
    return 0;
}

}  // namespace engine
