#include "engine/animation/AnimationSystem.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    animators_.reserve(256);
    world_.AddSystem(this);
    world_.SetAnimation(this);
}

AnimationSystem::~AnimationSystem() {
    // Animators outlive us when the World is torn down after its systems: cut them loose so
    // they never reach a controller we are about to free.
    for (Animator* a : animators_)
        if (a) a->Orphan();
    animators_.clear();
    world_.RemoveSystem(this);
    if (world_.animation() == this) world_.SetAnimation(nullptr);
}

Expected<const AnimatorController*> AnimationSystem::LoadController(std::string_view path) {
    if (auto it = controllers_.find(path); it != controllers_.end())
        return static_cast<const AnimatorController*>(it->second.get());
    if (auto it = failures_.find(path); it != failures_.end()) return Error{it->second};

    const std::string key(path);
    const std::string fileName = "animations/" + key + ".json";
    auto fail = [&](std::string message) -> Expected<const AnimatorController*> {
        failures_.emplace(key, message);
        return Error{std::move(message)};
    };
    if (key.empty()) return fail("animator controller path is empty");
    auto file = world_.resources().ResolveFile(fileName);
    if (!file) return fail("animator controller \"" + key + "\": " + file.error());
    bool ok = false;
    const std::string text = ReadFileOrEmpty(*file, &ok);
    if (!ok) return fail(fileName + ": cannot read " + file->string());
    auto parsed = ParseAnimatorController(text, fileName);
    if (!parsed) return fail(parsed.error());
    (*parsed)->path = key;
    const AnimatorController* result = parsed->get();
    controllers_.emplace(key, std::move(*parsed));
    return result;
}

const AnimatorController* AnimationSystem::ControllerForAnimator(std::string_view path,
                                                                 const GameObject& object) {
    const bool failedBefore = failures_.find(path) != failures_.end();
    auto loaded = LoadController(path);
    if (loaded) return *loaded;
    if (!failedBefore)
        std::fprintf(stderr, "%s (Animator on object \"%s\"; it stays without a controller)\n",
                     loaded.error().c_str(), object.name().c_str());
    return nullptr;
}

void AnimationSystem::PrepareAnimators(GameObject& root, std::span<const std::string> alternatives) {
    if (auto* animator = root.GetComponent<Animator>()) animator->Prepare(alternatives);
    for (size_t i = 0; i < root.childCount(); ++i) PrepareAnimators(*root.child(i), alternatives);
}

void AnimationSystem::Attach(Animator& animator) {
    assert(animator.system_ == nullptr);
    animator.system_ = this;
    animator.systemIndex_ = static_cast<int>(animators_.size());
    animators_.push_back(&animator);
}

void AnimationSystem::Detach(Animator& animator) {
    assert(animator.system_ == this);
    const size_t i = static_cast<size_t>(animator.systemIndex_);
    animator.system_ = nullptr;
    animator.systemIndex_ = -1;
    if (animating_) {
        // Animate walks the list by index: leave a hole and close it afterwards.
        animators_[i] = nullptr;
        holes_ = true;
        return;
    }
    animators_[i] = animators_.back();
    animators_[i]->systemIndex_ = static_cast<int>(i);
    animators_.pop_back();
}

size_t AnimationSystem::animatorCount() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::PrefetchAnimator(const Animator& a) {
    const char* p = reinterpret_cast<const char*>(&a);
    // What a frame reads of an animator lies in its first 128 bytes: two lines, or three
    // where it does not start on a line.
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
    __builtin_prefetch(p + 127);
}

void AnimationSystem::PrefetchBindings(const Animator& a) {
    if (!a.bindings_.empty()) __builtin_prefetch(a.bindings_.data());
}

void AnimationSystem::Animate(World& world, float deltaSeconds) {
    const float realSeconds = world.time().unscaledDeltaTime;
    animating_ = true;
    // Animators attached by an event during this pass (a copied rig) start next frame.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        // The list is walked by pointer: fetch the animators a few ahead (their frame's fields
        // span about three lines) and, nearer, the bindings of the one after next.
        if (i + kAheadAnimators < count)
            if (const Animator* ahead = animators_[i + kAheadAnimators]) PrefetchAnimator(*ahead);
        if (i + kAheadBindings < count)
            if (const Animator* ahead = animators_[i + kAheadBindings]) PrefetchBindings(*ahead);
        Animator* a = animators_[i];
        if (!a) continue;
        const float seconds =
            (a->unscaledTime ? realSeconds : deltaSeconds) * std::max(0.0f, a->speed);
        a->Advance(seconds);
    }
    animating_ = false;
    if (!holes_) return;
    size_t out = 0;
    for (Animator* a : animators_) {
        if (!a) continue;
        a->systemIndex_ = static_cast<int>(out);
        animators_[out++] = a;
    }
    animators_.resize(out);
    holes_ = false;
}

}  // namespace engine
