#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/World.h"

namespace engine {

Component::Component() { handle_ = HandleTable<Component>::Issue(this); }

Component::~Component() { HandleTable<Component>::Revoke(handle_); }

Transform& Component::transform() const { return owner_->transform(); }

void Component::TakeInput(InputStage stage) { world().AddInputTaker(*this, static_cast<int>(stage)); }

World& Component::world() const { return *owner_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

const ComponentType* Component::type() const { return ComponentRegistry::Get().Find(typeid(*this)); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->world() || !owner_->activeInHierarchy()) return;
    World& w = *owner_->world();
    if (enabled) {
        if (!created_) {
            created_ = true;
            OnCreate();
        }
        if (enabled_ && !shown_ && owner_->activeInHierarchy()) w.ShowComponent(*this);
    } else if (shown_) {
        w.HideComponent(*this);
    }
}

void Component::StartSequence(Sequence sequence) {
    if (!shown_ || !owner_ || !owner_->world()) return;
    owner_->world()->sequences().Start(*this, std::move(sequence));
}

void Component::StopAllSequences() {
    if (owner_ && owner_->world()) owner_->world()->sequences().StopAllOf(*this);
}

}  // namespace engine
