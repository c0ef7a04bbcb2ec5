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
#include <memory>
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

    // Template fields (declared below, each beside what it is read with): `controller`, the
    // path under animations/ ("" for none; change it at run time with SetController), `speed`,
    // the playback rate of every layer (below 0 counts as 0), and `unscaledTime`, to advance on
    // real time (interface animations run while paused).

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
        double time = 0;           // seconds in the state (double: idle loops run for hours)
        int state = 0;
        int poseState = -1;        // what the pose was last sampled from
        float poseTime = -1;
        bool enterPending = true;  // events at the entry time fire at the next update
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

    // The layers' states and the parameters' values: inside the animator up to these counts
    // (every controller of the game has one layer and a few parameters), beyond them in a
    // block of their own, kept once made.
    static constexpr size_t kInlineLayers = 1, kInlineParameters = 8;
    size_t layerCount() const { return layerCount_; }
    LayerState& Layer(size_t i) { return layerCount_ <= kInlineLayers ? layerInline_[i] : layerSpill_[i]; }
    const LayerState& Layer(size_t i) const {
        return layerCount_ <= kInlineLayers ? layerInline_[i] : layerSpill_[i];
    }
    uint8_t& Parameter(size_t i) {
        return parameterCount_ <= kInlineParameters ? parameterInline_[i] : parameterSpill_[i];
    }
    uint8_t Parameter(size_t i) const {
        return parameterCount_ <= kInlineParameters ? parameterInline_[i] : parameterSpill_[i];
    }
    // Fresh states and values for `layers` layers and `parameters` parameters (none: both 0).
    void ResetLayersAndParameters(size_t layers, size_t parameters);
    // Room for that many, so a later reset to them allocates nothing.
    void MakeRoom(size_t layers, size_t parameters);

public:
    float speed = 1;
    bool unscaledTime = false;

private:
    // What a frame reads of an animator lies here together, just after the component's own
    // fields, in 88 bytes (two or three cache lines): the speed, the flags, the controller,
    // the parameters, the layers' states and the bindings' list. What only set-up reads
    // follows. (Starting animators on a line's start was tried: the frame's other data, laid
    // out anew around them, missed more than the animators saved.)
    bool visible_ = false;        // between show and hide; with a controller: bound and advanced
    bool poseDirty_ = true;       // bindings changed: write the pose even if time stood still
    bool restartOnShow_ = false;  // hidden since it last ran
    uint32_t epoch_ = 0;          // bumped by anything that ends an update in progress
    const AnimatorController* controller_ = nullptr;
    uint32_t layerCount_ = 0, parameterCount_ = 0;
    uint8_t parameterInline_[kInlineParameters] = {};
    LayerState layerInline_[kInlineLayers];
    std::vector<TrackBinding> bindings_;

    bool loadTried_ = false;
    uint32_t layerRoom_ = 0, parameterRoom_ = 0;  // of the blocks below
    std::unique_ptr<LayerState[]> layerSpill_;
    std::unique_ptr<uint8_t[]> parameterSpill_;
    AnimationSystem* system_ = nullptr;
    int systemIndex_ = -1;
    // The controller the bindings were made for: a pooled object shown again keeps them.
    const void* boundFor_ = nullptr;

public:
    std::string controller;
};

}  // namespace engine
