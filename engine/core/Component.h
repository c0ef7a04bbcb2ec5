#pragma once
// The base of everything that runs on a game object. A component overrides only the hooks it
// needs; the World calls them in the frame order written down once in World::Frame:
//   creation (first activation) and show (each activation), both inside the activating call;
//   before-first-frame; input (for the components that take it); per physics step; contacts;
//   per frame; timed sequences; late per frame; hide; destruction (deferred to the end of the
//   frame).
#include <cstdint>
#include <string>

#include "engine/core/Contact.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct ComponentType;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    Handle handle() const { return handle_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool created() const { return created_; }

    // The registered type of this component (nullptr for an unregistered test component).
    const ComponentType* type() const;

    template <class T>
    T* GetComponent() const;

    // Starts a timed sequence owned by this component: it runs at once up to its first wait,
    // then resumes in the sequence phase of later frames. It ends when it returns, when the
    // component is hidden or destroyed, or when stopped. Does nothing on a hidden component.
    void StartSequence(Sequence sequence);
    void StopAllSequences();

    // The two stages of the frame's input phase, in their order: bindings turn devices into the
    // pointer (the desktop keys that hold the joystick), then routing hands the pointer to the
    // interface (each canvas).
    enum class InputStage { Bindings, Routing };

protected:
    // Asks for OnInput at `stage` of every frame's input phase while shown (called once, at
    // creation).
    void TakeInput(InputStage stage);
    virtual void OnInput() {}

    virtual void OnCreate() {}
    virtual void OnShow() {}
    virtual void OnFirstFrame() {}
    // The three hooks of every frame note when they run as these empty defaults, so the World
    // stops calling them on this component (a scene's parts mostly override none of them).
    virtual void OnStep() { emptyHooks_ |= kStepHook; }
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}
    virtual void OnTriggerEnter(GameObject& other) {}
    virtual void OnFrame() { emptyHooks_ |= kFrameHook; }
    virtual void OnLateFrame() { emptyHooks_ |= kLateFrameHook; }
    virtual void OnHide() {}
    virtual void OnDestroyed() {}

    // A component whose OnFrame has nothing to do for a while (an effect with no particles out
    // and not playing) rests: the frame passes over it without touching it until it wakes,
    // and a rest outlasts hiding and showing. Waking in the middle of the frame phase is
    // called this frame if its place comes later, else from the next frame on.
    void RestFrame();
    void WakeFrame();
    bool restingFrame() const { return emptyHooks_ & kFrameRest; }

    // A component whose OnFrame would only add up game time until a limit (an effect's return
    // timer) hands the sum to the frame: while it counts, the frame adds each frame's
    // `deltaTime` to `elapsed` in the component's place in the frame phase, without touching
    // the component (OnFrame is not called), and calls OnCountdownEnd there on the first frame
    // the sum reaches `limit`, the count already over. Only while shown: false when hidden,
    // or when no room is left (the component then counts in OnFrame). Hiding ends the count:
    // OnHide may still read it.
    bool StartCountdown(float elapsed, float limit);
    float StopCountdown();  // the sum so far (0 when not counting)
    bool counting() const { return countdown_ != 0; }
    float countdownElapsed() const;
    virtual void OnCountdownEnd() {}

private:
    friend class World;
    friend class GameObject;
    friend class ObjectCopier;
    friend class TemplateLoader;
    friend class PhysicsDispatch;

    // What the frame reads of a component it calls (the owner, the hooks found empty) comes
    // first, in the cache line of the object's start.
    GameObject* owner_ = nullptr;
    enum : uint8_t { kStepHook = 1, kFrameHook = 2, kLateFrameHook = 4, kAllFrameHooks = 7, kFrameRest = 8 };
    uint8_t emptyHooks_ = 0;      // the per-frame hooks found to be the empty defaults, and the rest
    bool enabled_ = true;
    bool created_ = false;
    bool shown_ = false;          // between show and hide
    bool firstFrameDone_ = false;
    bool pendingDestroy_ = false;
    uint16_t countdown_ = 0;      // 1 + the World's slot of this component's countdown, 0 none
    int liveIndex_ = -1;          // slot in the World's list of shown components
    Handle handle_;
    void TellLiveEntry();
};

}  // namespace engine

#include "engine/core/GameObject.h"

inline engine::Transform& engine::Component::transform() const { return owner_->transform(); }
inline engine::World& engine::Component::world() const { return *owner_->world(); }

template <class T>
T* engine::Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
