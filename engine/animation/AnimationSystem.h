#pragma once
// The animation module of a World: it parses each controller file once and keeps it for every
// animator that names it (copies of a rig share it), and advances every shown Animator once a
// frame, after the timed sequences, by the frame's game time times the animator's speed (or
// by real time for animators set to unscaled time). Clip events fire inside that call.
//
// Made by whoever makes the World, before the scene is loaded, and destroyed before the
// World: it registers itself with the World in its constructor and lets go in its destructor.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Expected.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Animator;
class GameObject;
class World;
struct AnimatorController;

class AnimationSystem : public WorldSystem {
public:
    int order() const override { return kAnimationOrder; }
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The controller content/animations/<path>.json, parsed on first use and kept. A file
    // that is missing or bad gives the same error every time it is asked for, naming the file
    // and the member (the content validator prints it).
    Expected<const AnimatorController*> LoadController(std::string_view path);

    // Prepares (Animator::Prepare) every animator in the subtree of `root`, shown or hidden:
    // what a mini level or a pooled effect shows later in play is parsed and made room for
    // when it is built.
    void PrepareAnimators(GameObject& root, std::span<const std::string> alternatives = {});

    void Animate(World& world, float deltaSeconds) override;

    // Animators holding a controller of this system, shown or not.
    size_t animatorCount() const;

private:
    friend class Animator;

    // LoadController for an animator: a bad file is reported on stderr once, then the
    // animators that name it stay without a controller.
    const AnimatorController* ControllerForAnimator(std::string_view path,
                                                    const GameObject& object);
    static constexpr size_t kAheadAnimators = 4, kAheadBindings = 2;
    static void PrefetchAnimator(const Animator& a);
    static void PrefetchBindings(const Animator& a);
    void Attach(Animator& animator);
    void Detach(Animator& animator);

    World& world_;
    std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> controllers_;
    std::map<std::string, std::string, std::less<>> failures_;
    std::vector<Animator*> animators_;  // may hold nulls while Animate runs
    bool animating_ = false;
    bool holes_ = false;
};

}  // namespace engine
