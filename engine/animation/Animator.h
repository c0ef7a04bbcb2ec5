#pragma once
// Plays a controller (content/animations/<controller>.json) on the rig under its object: one
// current state per layer, parameters that drive the transitions, clips whose tracks move,
// turn, scale, show and tint the rig's parts and whose events call methods by name on this
// object's components. The AnimationSystem advances every shown animator once a frame.
//
// Parameters and states belong to the animator, the parsed controller is shared. Parameters
// set while the object is hidden are kept; a hidden animator does not advance, and when it is
// shown again its layers start over in their default states (unless Play chose a state while
// it was hidden). A copy of the object copies the controller path and binds to its own parts.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

struct AnimatorController;
struct AnimatorTransition;
struct AnimationClip;
enum class ParameterKind : uint8_t;
class AnimationSystem;
class Tint;

class Animator : public Component {
public:
    ~Animator() override;

    // Template fields. Change the controller at run time with SetController.
    std::string controller;     // path under animations/, "" for none
    float speed = 1;            // playback rate of every layer (below 0 counts as 0)
    bool unscaledTime = false;  // advance on real time: interface animations run while paused

    // Parameters. A name the controller lacks (or a parameter of the other kind) is ignored.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition that needs it fires and consumes it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Enters `state` at once at `normalizedTime` (0 = its start; a state that plays restarts).
    // Layer -1: the first layer that has the state.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);

    // Swaps the controller: state and parameters start afresh, tracks are bound again. Setting
    // the path already in use changes nothing.
    void SetController(std::string_view path);
    const std::string& controllerPath() const { return controller; }
    bool hasController() const { return controller_ != nullptr; }
    const AnimatorController* loadedController() const { return controller_; }

    // Makes the animator ready ahead of play while its object may still be hidden: its own
    // controller and each of `alternatives` (the controllers a rule may swap in mid-play) are
    // parsed now, and the animator makes room for the largest of them, so that neither its
    // first show nor a later SetController to one of them parses or allocates (a colour
    // track's Tint is still added at the first binding). Changes no state: the animator
    // starts, binds and joins the frame exactly when it would have without this.
    void Prepare(std::span<const std::string> alternatives = {});

    // Leaves the frame as a destroyed animator would: the controller and the animator's place
    // in the animation system's list are let go (the animators after it move as they do when
    // one is destroyed). The next use takes both again, joining at the end of the list as a
    // new animator does, with its parameters and states afresh; the room it made is kept. For
    // a kept object that stands in for copies made and destroyed again and again.
    void LetGo();

    std::string_view currentState(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const;
    // Time in the state over its clip's length: 1 at the end of one play, growing on past it
    // (looping clips too: the whole part counts the plays).
    float normalizedTime(int layer = 0) const;
    void SetSpeed(float newSpeed) { speed = newSpeed; }

    // The forms that buttons and animation events call by name ("SetTrigger", "Play").
    void SetTriggerByName(const std::string& name) { SetTrigger(name); }
    void PlayByName(const std::string& state) { Play(state); }

protected:
    void OnShow() override;
    void OnHide() override;
    void OnDestroyed() override;

private:
    friend class AnimationSystem;

    struct LayerState {
        int state = 0;
        double time = 0;           // seconds in the state (double: idle loops run for hours)
        bool enterPending = true;  // events at the entry time fire at the next update
        int poseState = -1;        // what the pose was last sampled from
        float poseTime = -1;
    };
    struct TrackBinding {
        ObjectRef target;
        ComponentRef<Tint> tint;
    };

    // Called by the AnimationSystem with this frame's animator seconds (already scaled).
    void Advance(float seconds);
    // Cut loose by a system that is going away.
    void Orphan();

    void EnsureController();
    void Release();
    void StartLayers();
    void Bind();
    void ApplyPose();
    // Each returns false when a callback it caused stopped this animator (hid or destroyed
    // its object, swapped the controller, chose another state): the update ends there.
    bool UpdateLayer(size_t layer, float seconds);
    bool FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom);
    bool StillRunning(uint32_t epoch) const;
    int ReadyTransition(size_t layer) const;
    double NextExitTime(size_t layer, double until) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    const AnimationClip& ClipOf(size_t layer) const;
    void TakeTransition(size_t layer, int transition);
    int ParameterIndex(std::string_view name, ParameterKind kind) const;

    const AnimatorController* controller_ = nullptr;
    AnimationSystem* system_ = nullptr;
    int systemIndex_ = -1;
    bool loadTried_ = false;
    bool visible_ = false;        // between show and hide; with a controller: bound and advanced
    bool restartOnShow_ = false;  // hidden since it last ran
    bool poseDirty_ = true;       // bindings changed: write the pose even if time stood still
    uint32_t epoch_ = 0;          // bumped by anything that ends an update in progress
    std::vector<uint8_t> parameters_;
    std::vector<LayerState> layers_;
    std::vector<TrackBinding> bindings_;
    // The controller the bindings were made for: a pooled object shown again keeps them.
    const void* boundFor_ = nullptr;
};

}  // namespace engine
