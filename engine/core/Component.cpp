/*
 * Ties a component's own flags to the World that runs it. The handle is issued at construction and
 * revoked at destruction, while showing, countdowns and sequences are passed on to the World,
 * which keeps their state. Countdown and sequence calls do nothing without an owner in a world.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/World.h"

namespace engine {

Component::Component() { handle_ = HandleTable<Component>::Issue(this); }

Component::~Component() { HandleTable<Component>::Revoke(handle_); }

void Component::TakeInput(InputStage stage) { world().AddInputTaker(*this, static_cast<int>(stage)); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

const ComponentType* Component::type() const { return ComponentRegistry::Get().Find(typeid(*this)); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; creation and showing wait for activation.
    if (!owner_ || !owner_->world() || !owner_->activeInHierarchy()) return;
    World& w = *owner_->world();
    if (enabled) {
        if (!created_) {
            created_ = true;
            OnCreate();
        }
        // OnCreate may have disabled the component, deactivated its object or got it shown
        // already, so all three are checked again.
        if (enabled_ && !shown_ && owner_->activeInHierarchy()) w.ShowComponent(*this);
    } else if (shown_) {
        w.HideComponent(*this);
    }
}

void Component::RestFrame() {
    if (emptyHooks_ & kFrameRest) return;
    emptyHooks_ |= kFrameRest;
    TellLiveEntry();
}

void Component::WakeFrame() {
    if (!(emptyHooks_ & kFrameRest)) return;
    // Clears the rest bit alone: 10 (resting, OnFrame found empty) becomes 2.
    emptyHooks_ &= static_cast<uint8_t>(~kFrameRest);
    TellLiveEntry();
}

void Component::TellLiveEntry() {
    // The World's list holds its own copy of these bits, so a change must be written there too.
    if (liveIndex_ >= 0 && owner_ && owner_->world()) owner_->world()->live_[liveIndex_].emptyHooks = emptyHooks_;
}

bool Component::StartCountdown(float elapsed, float limit) {
    if (!owner_ || !owner_->world()) return false;
    return owner_->world()->StartCountdown(*this, elapsed, limit);
}

float Component::StopCountdown() {
    if (!countdown_ || !owner_ || !owner_->world()) return 0;
    return owner_->world()->StopCountdown(*this);
}

float Component::countdownElapsed() const {
    if (!countdown_ || !owner_ || !owner_->world()) return 0;
    // countdown_ is the slot plus one: 1 reads slot 0, and 0 means none.
    return owner_->world()->countdowns_[countdown_ - 1].elapsed;
}

void Component::StartSequence(Sequence sequence) {
    if (!shown_ || !owner_ || !owner_->world()) return;
    owner_->world()->sequences().Start(*this, std::move(sequence));
}

void Component::StopAllSequences() {
    if (owner_ && owner_->world()) owner_->world()->sequences().StopAllOf(*this);
}

}  // namespace engine
