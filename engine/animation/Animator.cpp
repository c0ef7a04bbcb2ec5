/*
 * Steps one rig's layers through their transitions and clip time, firing clip events as time
 * passes them, then writes the sampled tracks to the bound parts. EnsureController fetches the
 * shared controller on first use, joins the system's list, sets up layers and parameters, and
 * binds the tracks if the object is already shown. Events and SetActive can call back into the
 * same animator in the middle of a step. Hiding it, swapping its controller or choosing a state
 * then bumps epoch_, and the running step compares epochs so as to stop before it uses stale data.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Tint.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

const bool registered = RegisterComponent<Animator>("Animator")
                            .Field("controller", &Animator::controller)
                            .Field("speed", &Animator::speed)
                            .Field("unscaledTime", &Animator::unscaledTime)
                            .Method("SetTrigger", &Animator::SetTriggerByName)
                            .Method("Play", &Animator::PlayByName);

// Transitions whose conditions keep holding (A to B to A on one bool) would otherwise spin
// for ever inside one update; the rest of the time goes to the state reached.
constexpr int kMaxTransitionsPerUpdate = 8;

bool DestroyPending(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->isDestroyed()) return true;
    return false;
}

}  // namespace

Animator::~Animator() {
    if (system_) system_->Detach(*this);
}

// ---- controller ----

void Animator::EnsureController() {
    // loadTried_ makes a failed load final until SetController, LetGo or Orphan clears it. It is
    // set only past the checks for a world, a template and a system, so an animator asked too
    // early tries again on its next use.
    if (controller_ || loadTried_ || controller.empty()) return;
    GameObject& object = gameObject();
    World* world = object.world();
    if (!world || object.isTemplate()) return;
    AnimationSystem* system = world->animation();
    if (!system) return;  // no animation in this world (tools, tests of other modules)
    loadTried_ = true;
    controller_ = system->ControllerForAnimator(controller, object);
    if (!controller_) return;
    system->Attach(*this);
    ResetLayersAndParameters(controller_->layers.size(), controller_->parameters.size());
    StartLayers();
    if (visible_) Bind();
}

// loadTried_ stays set, so an animator destroyed after loading does not join the system again
// through a late SetBool; SetController and LetGo clear it themselves. Forgetting boundFor_ forces
// the next Bind to look the parts up anew.
void Animator::Release() {
    if (system_) system_->Detach(*this);
    controller_ = nullptr;
    ResetLayersAndParameters(0, 0);
    bindings_.clear();
    boundFor_ = nullptr;
}

// Runs while the system's destructor walks its list, so it must not go through Detach, which would
// reorder that list under the loop. Clearing loadTried_ lets the animator load again if its world
// gets another system.
void Animator::Orphan() {
    system_ = nullptr;
    systemIndex_ = -1;
    controller_ = nullptr;
    loadTried_ = false;
    ResetLayersAndParameters(0, 0);
    bindings_.clear();
    boundFor_ = nullptr;
    ++epoch_;
}

void Animator::SetController(std::string_view path) {
    if (path == controller) {
        EnsureController();
        return;
    }
    // When an event calls this inside Animate, the old list entry becomes a hole and the new one
    // goes to the end, so the animator runs again next frame. The epoch bump below stops the
    // update that was using the old controller.
    Release();
    controller.assign(path);
    loadTried_ = false;
    restartOnShow_ = false;
    ++epoch_;
    EnsureController();
}

void Animator::Prepare(std::span<const std::string> alternatives) {
    GameObject& object = gameObject();
    World* world = object.world();
    if (!world || object.isTemplate() || !world->animation()) return;
    AnimationSystem& system = *world->animation();
    // Each maximum is taken separately, since one controller may have the most layers and another
    // the most tracks. A path that fails to load adds no room.
    size_t pathLength = controller.size(), parameters = 0, layers = 0, tracks = 0;
    const auto makeRoomFor = [&](std::string_view path) {
        if (path.empty()) return;
        const AnimatorController* c = system.ControllerForAnimator(path, object);
        if (!c) return;
        pathLength = std::max(pathLength, path.size());
        parameters = std::max(parameters, c->parameters.size());
        layers = std::max(layers, c->layers.size());
        tracks = std::max(tracks, static_cast<size_t>(c->trackCount));
    };
    makeRoomFor(controller);
    for (const std::string& path : alternatives) makeRoomFor(path);
    controller.reserve(pathLength);
    MakeRoom(layers, parameters);
    bindings_.reserve(tracks);
}

// Blocks only grow: with room for 12 parameters, a request for 9 keeps the block and one for 14
// makes a new one.
void Animator::MakeRoom(size_t layers, size_t parameters) {
    if (layers > kInlineLayers && layers > layerRoom_) {
        layerSpill_ = std::make_unique<LayerState[]>(layers);
        layerRoom_ = static_cast<uint32_t>(layers);
    }
    if (parameters > kInlineParameters && parameters > parameterRoom_) {
        parameterSpill_ = std::make_unique<uint8_t[]>(parameters);
        parameterRoom_ = static_cast<uint32_t>(parameters);
    }
}

void Animator::ResetLayersAndParameters(size_t layers, size_t parameters) {
    MakeRoom(layers, parameters);
    // The counts come first because Layer and Parameter use them to choose between inline storage
    // and the block. After a controller with 9 parameters, one with 3 goes back to the inline
    // array.
    layerCount_ = static_cast<uint32_t>(layers);
    parameterCount_ = static_cast<uint32_t>(parameters);
    for (size_t i = 0; i < layers; ++i) Layer(i) = LayerState{};
    for (size_t i = 0; i < parameters; ++i) Parameter(i) = 0;
}

void Animator::LetGo() {
    Release();
    loadTried_ = false;
    restartOnShow_ = false;
    ++epoch_;
}

// Parameters are left alone, so those set while hidden still steer the restarted layers. Entry
// events wait for the next update instead of firing in the middle of a show.
void Animator::StartLayers() {
    for (size_t i = 0; i < layerCount(); ++i) {
        LayerState& ls = Layer(i);
        ls.state = controller_->layers[i].defaultState;
        ls.time = 0;
        ls.enterPending = true;
    }
    poseDirty_ = true;
}

void Animator::Bind() {
    // Paths are resolved here, once per controller (a show of a pooled copy keeps them);
    // frames only follow the references.
    if (boundFor_ == controller_ && !bindings_.empty()) {
        // A copy shown again may have the same state and time as its last pose; without the flag
        // ApplyPose would then write nothing.
        poseDirty_ = true;
        return;
    }
    boundFor_ = controller_;
    bindings_.assign(static_cast<size_t>(controller_->trackCount), TrackBinding{});
    GameObject& self = gameObject();
    // Tracks of all clips are bound, not just the current state's, so a change of state needs no
    // lookup. With firstBinding 5, the track at index 2 uses slot 7.
    for (const AnimationClip& clip : controller_->clips) {
        for (size_t k = 0; k < clip.tracks.size(); ++k) {
            const AnimationTrack& track = clip.tracks[k];
            GameObject* target = track.path.empty() ? &self : self.Find(track.path);
            if (!target) {
                // The flag sits on the shared track, so a missing part is reported once for the
                // controller and not again for each copy of the rig.
                if (!track.reportedMissing) {
                    track.reportedMissing = true;
                    std::fprintf(stderr,
                                 "%s: %s: object \"%s\" has no part \"%s\"; the track is skipped\n",
                                 controller_->fileName.c_str(), track.where.c_str(),
                                 self.name().c_str(), track.path.c_str());
                }
                continue;
            }
            TrackBinding& binding = bindings_[static_cast<size_t>(clip.firstBinding) + k];
            binding.target = target;
            if (track.property == TrackProperty::Color) {
                Tint* tint = target->GetComponent<Tint>();
                if (!tint) tint = &target->AddComponent<Tint>();
                binding.tint = tint;
            }
        }
    }
    poseDirty_ = true;
}

// ---- lifecycle ----

void Animator::OnShow() {
    EnsureController();  // before visible_ is set: the binding is done once, below
    visible_ = true;
    ++epoch_;
    if (!controller_) return;
    // On a first show the layers were already started by EnsureController, and Play on a hidden
    // animator clears the flag to keep the state it chose.
    if (restartOnShow_) StartLayers();
    restartOnShow_ = false;
    Bind();
}

void Animator::OnHide() {
    visible_ = false;
    restartOnShow_ = true;
    ++epoch_;
}

void Animator::OnDestroyed() {
    Release();
}

// ---- parameters ----

int Animator::ParameterIndex(std::string_view name, ParameterKind kind) const {
    if (!controller_) return -1;
    const int i = controller_->FindParameter(name);
    return i >= 0 && controller_->parameters[static_cast<size_t>(i)].kind == kind ? i : -1;
}

// Loading here gives a value set before the first show a place to be kept. The epoch is left
// alone, so an event may set parameters and the running update sees them at its next transition
// check.
void Animator::SetBool(std::string_view name, bool value) {
    EnsureController();
    if (int i = ParameterIndex(name, ParameterKind::Bool); i >= 0)
        Parameter(static_cast<size_t>(i)) = value;
}

bool Animator::GetBool(std::string_view name) const {
    if (!controller_) return false;
    const int i = controller_->FindParameter(name);
    return i >= 0 && Parameter(static_cast<size_t>(i)) != 0;
}

void Animator::SetTrigger(std::string_view name) {
    EnsureController();
    if (int i = ParameterIndex(name, ParameterKind::Trigger); i >= 0)
        Parameter(static_cast<size_t>(i)) = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    EnsureController();
    if (int i = ParameterIndex(name, ParameterKind::Trigger); i >= 0)
        Parameter(static_cast<size_t>(i)) = 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

// ---- states ----

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    EnsureController();
    if (!controller_) return;
    int layerIndex = -1;
    int stateIndex = -1;
    for (size_t i = 0; i < controller_->layers.size(); ++i) {
        if (layer >= 0 && static_cast<size_t>(layer) != i) continue;
        stateIndex = controller_->layers[i].FindState(state);
        if (stateIndex >= 0) {
            layerIndex = static_cast<int>(i);
            break;
        }
    }
    if (stateIndex < 0) {
        std::fprintf(stderr, "%s: object \"%s\": Animator.Play: no state \"%.*s\"%s\n",
                     controller_->fileName.c_str(), gameObject().name().c_str(),
                     static_cast<int>(state.size()), state.data(),
                     layer >= 0 ? " in that layer" : "");
        return;
    }
    LayerState& ls = Layer(static_cast<size_t>(layerIndex));
    // The state is set before ClipOf, which finds the clip through it. Starting at 0.5 of a 4
    // second clip gives time 2: earlier events are passed over, and one exactly at 2 fires on the
    // next update.
    ls.state = stateIndex;
    ls.time =
        std::max(0.0f, normalizedTime) * double(ClipOf(static_cast<size_t>(layerIndex)).length);
    ls.enterPending = true;
    // A state chosen while hidden is where the animator starts when shown.
    if (!visible_) restartOnShow_ = false;
    // If an event called Play, this ends the update in progress, so the rest of its step is not
    // spent on the new state.
    ++epoch_;
}

const AnimationClip& Animator::ClipOf(size_t layer) const {
    const AnimatorLayer& l = controller_->layers[layer];
    return controller_
        ->clips[static_cast<size_t>(l.states[static_cast<size_t>(Layer(layer).state)].clip)];
}

std::string_view Animator::currentState(int layer) const {
    if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= layerCount()) return {};
    const size_t l = static_cast<size_t>(layer);
    return controller_->layers[l].states[static_cast<size_t>(Layer(l).state)].name;
}

bool Animator::IsInState(std::string_view state, int layer) const {
    return controller_ && currentState(layer) == state;
}

float Animator::normalizedTime(int layer) const {
    if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= layerCount()) return 0;
    const size_t l = static_cast<size_t>(layer);
    return static_cast<float>(Layer(l).time / ClipOf(l).length);
}

// ---- the update ----

bool Animator::StillRunning(uint32_t epoch) const {
    // A pending destruction, of this object or an ancestor, is looked for separately because the
    // epoch alone need not show it.
    return epoch == epoch_ && visible_ && controller_ && !DestroyPending(gameObject());
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const TransitionCondition& c : t.conditions)
        if ((Parameter(static_cast<size_t>(c.parameter)) != 0) != c.equals) return false;
    return true;
}

int Animator::ReadyTransition(size_t layer) const {
    const AnimatorLayer& l = controller_->layers[layer];
    const LayerState& ls = Layer(layer);
    const double length = ClipOf(layer).length;
    for (size_t i = 0; i < l.transitions.size(); ++i) {
        const AnimatorTransition& t = l.transitions[i];
        // An any-state transition that leads to the current state is passed over, or it would
        // restart that state for as long as its conditions hold. One that names the same state as
        // source and target is allowed.
        if (t.from == AnimatorTransition::kAnyState ? t.to == ls.state : t.from != ls.state)
            continue;
        // Measured on the whole time in the state, loops included: exit time 2.5 on a 2 second
        // clip opens at 5 seconds and stays open.
        if (t.hasExitTime && ls.time < double(t.exitTime) * length) continue;
        if (ConditionsHold(t)) return static_cast<int>(i);
    }
    return -1;
}

double Animator::NextExitTime(size_t layer, double until) const {
    // The earliest exit point ahead, up to `until`, of a transition that could take it: the
    // update stops there so that the events past it belong to the next state, not this one.
    const AnimatorLayer& l = controller_->layers[layer];
    const LayerState& ls = Layer(layer);
    const double length = ClipOf(layer).length;
    double best = std::numeric_limits<double>::infinity();
    for (const AnimatorTransition& t : l.transitions) {
        if (!t.hasExitTime) continue;
        if (t.from == AnimatorTransition::kAnyState ? t.to == ls.state : t.from != ls.state)
            continue;
        const double at = double(t.exitTime) * length;
        // UpdateLayer sets the layer's time to exactly this product and ReadyTransition computes
        // the same one, so its comparison then lets the transition through.
        if (at > ls.time && at <= until && at < best && ConditionsHold(t)) best = at;
    }
    return best;
}

void Animator::TakeTransition(size_t layer, int transition) {
    const AnimatorTransition& t =
        controller_->layers[layer].transitions[static_cast<size_t>(transition)];
    // Parameters are shared by the layers, so a trigger consumed here is already gone for the
    // layers updated after this one.
    for (const TransitionCondition& c : t.conditions)
        if (controller_->parameters[static_cast<size_t>(c.parameter)].kind ==
            ParameterKind::Trigger)
            Parameter(static_cast<size_t>(c.parameter)) = 0;
    LayerState& ls = Layer(layer);
    ls.state = t.to;
    ls.time = 0;
    ls.enterPending = false;  // the caller fires the entry events at once
}

// With a looping clip of length 2 and an event at 0.5, a step from 1.9 to 4.6 starts at base 0,
// skips 0.5, fires at 2.5 and 4.5, and stops when base reaches 6. Breaking at the first event past
// `to` relies on the events being in ascending order of time.
bool Animator::FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom) {
    // Events at times in (from, to] of the state's own time, or [from, to] on entry; a looping
    // clip repeats them every length, so one long step may cross the same event several times.
    if (clip.events.empty()) return true;
    const uint32_t epoch = epoch_;
    GameObject& self = gameObject();
    const double length = clip.length;
    double base = clip.loop ? std::floor(from / length) * length : 0.0;
    for (;;) {
        for (const AnimationEvent& e : clip.events) {
            const double at = base + e.time;
            if (at > to) break;
            if (at < from || (at == from && !includeFrom)) continue;
            self.SendMessage(e.method, e.arg);
            if (!StillRunning(epoch)) return false;
        }
        if (!clip.loop) break;
        base += length;
        if (base > to) break;
    }
    return true;
}

bool Animator::UpdateLayer(size_t layer, float seconds) {
    if (Layer(layer).enterPending) {
        // Cleared before firing, so that a Play called by an entry event can set it again for its
        // own state.
        Layer(layer).enterPending = false;
        const double at = Layer(layer).time;
        if (!FireEvents(ClipOf(layer), at, at, true)) return false;
    }
    const AnimatorLayer& l = controller_->layers[layer];
    double remaining = seconds;
    int transitions = 0;
    for (;;) {
        // Transitions are tested before the remaining time, so a step of zero seconds can still
        // change state.
        if (transitions < kMaxTransitionsPerUpdate) {
            if (const int t = ReadyTransition(layer); t >= 0) {
                ++transitions;
                TakeTransition(layer, t);
                if (!FireEvents(ClipOf(layer), 0, 0, true)) return false;
                continue;
            }
        }
        if (remaining <= 0) break;
        const float rate = l.states[static_cast<size_t>(Layer(layer).state)].speed;
        if (rate <= 0) break;
        const double from = Layer(layer).time;
        const double target = from + remaining * rate;
        // At time 0.8 with speed 2, 0.2 seconds left and an open exit at 1.0, target is 1.2 but
        // `to` is 1.0; 0.1 seconds remain for the next state. Past the cap no exit can be taken,
        // so the step runs straight to target.
        const double to = transitions < kMaxTransitionsPerUpdate
                              ? std::min(target, NextExitTime(layer, target))
                              : target;
        remaining = to >= target ? 0 : remaining - (to - from) / rate;
        Layer(layer).time = to;
        if (!FireEvents(ClipOf(layer), from, to, false)) return false;
    }
    return true;
}

void Animator::Advance(float seconds) {
    if (!controller_ || !visible_) return;
    // A layer stopped by a callback ends the frame for the whole animator: later layers do not
    // advance and no pose is written.
    for (size_t i = 0; i < layerCount(); ++i)
        if (!UpdateLayer(i, seconds)) return;
    ApplyPose();
}

void Animator::ApplyPose() {
    // Written only when something moved, so a paused or finished rig leaves its transforms
    // (and the physics that watches them) alone.
    bool dirty = poseDirty_;
    // A clip of length 2 that does not loop samples at 2 whether its time is 5 or 6, so a finished
    // state is not dirty. One changed layer rewrites them all, which keeps later layers on top.
    for (size_t i = 0; i < layerCount() && !dirty; ++i) {
        const AnimationClip& clip = ClipOf(i);
        const float at = clip.loop
                             ? static_cast<float>(std::fmod(Layer(i).time, double(clip.length)))
                             : static_cast<float>(std::min(Layer(i).time, double(clip.length)));
        dirty = Layer(i).poseState != Layer(i).state || Layer(i).poseTime != at;
    }
    if (!dirty) return;
    // Cleared before the writes, because a callback from SetActive may bind again and set it;
    // clearing it afterwards would lose that.
    poseDirty_ = false;
    const uint32_t epoch = epoch_;
    // Layers write in order: where two animate the same property, the later one wins.
    for (size_t i = 0; i < layerCount(); ++i) {
        const AnimationClip& clip = ClipOf(i);
        const float at = clip.loop
                             ? static_cast<float>(std::fmod(Layer(i).time, double(clip.length)))
                             : static_cast<float>(std::min(Layer(i).time, double(clip.length)));
        Layer(i).poseState = Layer(i).state;
        Layer(i).poseTime = at;
        for (size_t k = 0; k < clip.tracks.size(); ++k) {
            const AnimationTrack& track = clip.tracks[k];
            const TrackBinding& binding = bindings_[static_cast<size_t>(clip.firstBinding) + k];
            GameObject* target = binding.target.get();
            if (!target) continue;
            const glm::vec4 v = SampleTrack(track, at);
            switch (track.property) {
                case TrackProperty::Position:
                    target->transform().SetLocalPosition(glm::vec3(v));
                    break;
                case TrackProperty::Rotation:
                    target->transform().SetLocalRotation(QuatFromTrackValue(v));
                    break;
                case TrackProperty::Scale:
                    target->transform().SetLocalScale(glm::vec3(v));
                    break;
                case TrackProperty::Color:
                    if (Tint* tint = binding.tint.get()) tint->color = v;
                    break;
                case TrackProperty::Active:
                    target->SetActive(v.x > 0.5f);
                    // Showing or hiding runs callbacks, which may hide this animator or swap
                    // its controller: then the bindings in hand are stale.
                    if (epoch != epoch_) return;
                    break;
            }
        }
    }
}

}  // namespace engine
