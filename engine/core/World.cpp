/*
 * Runs the objects of a scene: creates, shows, hides and destroys them, and drives their callbacks
 * frame by frame. A component gets OnCreate and OnShow when its object becomes active,
 * OnFirstFrame at the start of a later frame, and then the step, frame and late hooks while it is
 * shown. live_ lists the components that have such hooks; each keeps its index there, so hiding
 * one leaves a hole that CompactLive closes later. Destruction asked for during a frame is queued
 * and carried out after the last per-frame callbacks, which keeps raw pointers usable until then.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/NameLookups.h"
#include "engine/core/ObjectCopier.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/WorldSystem.h"
#include "engine/host/HostMessageQueue.h"

namespace engine {

namespace {
// The newest living World. Each World remembers the one before it and puts it back, so Worlds must
// be destroyed in the reverse order of their creation.
World* gCurrent = nullptr;
}

World::World(WorldSettings settings)
    : random_(settings.seed),
      resources_(std::move(settings.contentRoot), std::move(settings.generatedRoot)),
      hostMessages_(std::make_unique<HostMessageQueue>()),
      sequences_(std::make_unique<SequenceScheduler>()),
      previous_(gCurrent) {
    realTime_ = settings.realTime;
    live_.reserve(1024);
    countdowns_.reserve(1024);
    freeCountdowns_.reserve(1024);
    firstFrame_.reserve(256);
    firstFrameNow_.reserve(256);
    destroyQueue_.reserve(256);
    gCurrent = this;
    SyncSequenceClock();
}

// The sequence clocks are static and shared between Worlds, so they are set again when the current
// World or its time changes.
void World::SyncSequenceClock() const {
    SequenceClock::frame = time_.frameCount;
    SequenceClock::gameTime = time_.time;
    SequenceClock::realTime = time_.unscaledTime;
}

World::~World() {
    // Tear the scene down with its callbacks, so singletons let go of their instances.
    while (!roots_.empty()) DestroyNow(*roots_.back());
    // Comes after the teardown, because DestroyNow still asks the scheduler to stop sequences.
    sequences_.reset();
    gCurrent = previous_;
    if (gCurrent) gCurrent->SyncSequenceClock();
}

World& World::Current() {
    assert(gCurrent && "no World exists");
    return *gCurrent;
}

World* World::CurrentOrNull() { return gCurrent; }

KeyValueStore& World::store() {
    assert(store_ && "this World has no key-value store");
    return *store_;
}

void World::AddSystem(WorldSystem* system) {
    // In the order the systems declare, those of one order in the order they came.
    auto at = std::upper_bound(systems_.begin(), systems_.end(), system,
                               [](const WorldSystem* a, const WorldSystem* b) { return a->order() < b->order(); });
    systems_.insert(at, system);
}

// Stages other than Bindings go to the routing list. Destroyed takers are dropped here, at the
// next registration for their list; until then RunInput passes over them because their reference
// gives null.
void World::AddInputTaker(Component& component, int stage) {
    std::vector<AnyComponentRef>& list =
        stage == static_cast<int>(Component::InputStage::Bindings) ? inputBindings_ : inputRouting_;
    std::erase_if(list, [](const AnyComponentRef& r) { return !r.get(); });
    list.push_back(AnyComponentRef(&component));
}

void World::RunInput() {
    for (std::vector<AnyComponentRef>* list : {&inputBindings_, &inputRouting_})
        for (size_t i = 0; i < list->size(); ++i)  // by index: a handler may ask for input too
            if (Component* c = (*list)[i].get(); c && c->shown_ && c->enabled_) c->OnInput();
}

void World::RemoveSystem(WorldSystem* system) { std::erase(systems_, system); }

// ---- objects ----

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), this, false));
    GameObject& obj = *owned;
    obj.parent_ = parent;
    ++hierarchyChanges_;
    if (parent) {
        assert(!parent->isTemplate_);
        parent->children_.push_back(std::move(owned));
        obj.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(std::move(owned));
        obj.activeInHierarchy_ = true;
    }
    return obj;
}

GameObject* World::Instantiate(const GameObject& source, GameObject* parent) {
    return CopyAndShow(source, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject& source, GameObject* parent, const glm::vec3& position,
                               const glm::quat& rotation) {
    return CopyAndShow(source, parent, &position, &rotation);
}

GameObject* World::CopyAndShow(const GameObject& source, GameObject* parent, const glm::vec3* position,
                               const glm::quat* rotation) {
    ObjectCopier copier(this);
    auto copies = copier.Copy({&source});
    GameObject* copy = copies.front().get();
    // The parent link comes first, because SetPosition and SetRotation below work out the local
    // values through it.
    copy->parent_ = parent;
    ++hierarchyChanges_;
    if (parent)
        parent->children_.push_back(std::move(copies.front()));
    else
        roots_.push_back(std::move(copies.front()));
    // Placed before it is shown, so its creation callbacks see where it stands.
    if (position) copy->transform().SetPosition(*position);
    if (rotation) copy->transform().SetRotation(*rotation);
    CreateAndShow(*copy);
    return copy;
}

// The flag is cleared first, so the root is activated from a hidden state. If the root or its
// parent is inactive, OnCreate does not run now but waits until the object is first shown.
void World::CreateAndShow(GameObject& root) {
    const bool parentActive = root.parent_ ? root.parent_->activeInHierarchy_ : true;
    root.activeInHierarchy_ = false;
    ApplyActivation(root, root.activeSelf_ && parentActive);
}

// A callback may switch other objects and come back in here, so each depth has its own lists: the
// outer call uses entry 0, and one made from its callbacks uses entry 1. The entries are held by
// pointer, so `scratch` stays valid when the outer vector grows.
void World::ApplyActivation(GameObject& root, bool active) {
    if (activationScratch_.size() <= activationDepth_) activationScratch_.push_back(std::make_unique<ActivationScratch>());
    ActivationScratch& scratch = *activationScratch_[activationDepth_];
    ++activationDepth_;
    scratch.objects.clear();
    root.CollectHierarchyChange(active, scratch.objects);
    // Handles, not pointers: a callback may destroy what comes later in the list.
    scratch.refs.assign(scratch.objects.begin(), scratch.objects.end());
    RunActivation(scratch.refs, active);
    scratch.refs.clear();
    --activationDepth_;
}

void World::RunActivation(const std::vector<ObjectRef>& refs, bool active) {
    for (const ObjectRef& ref : refs) {
        GameObject* obj = ref.get();
        if (!obj) continue;
        for (size_t i = 0; i < obj->components_.size(); ++i) {
            if (obj->activeInHierarchy_ != active) break;  // a callback flipped it back
            Component& c = *obj->components_[i];
            if (c.pendingDestroy_) continue;
            if (active) {
                if (!c.created_) {
                    c.created_ = true;
                    c.OnCreate();
                }
                // Tested afresh, since OnCreate may have disabled the component or hidden its
                // object.
                if (c.enabled_ && !c.shown_ && obj->activeInHierarchy_) ShowComponent(c);
            } else if (c.shown_) {
                HideComponent(c);
            }
        }
    }
}

void World::ShowComponent(Component& c) {
    c.shown_ = true;
    // A part known to leave all three hooks empty (most of a scene: meshes, materials,
    // colliders) is not listed at all, so the frame never walks over it.
    if ((c.emptyHooks_ & Component::kAllFrameHooks) != Component::kAllFrameHooks) {
        c.liveIndex_ = static_cast<int>(live_.size());
        live_.push_back({&c, c.emptyHooks_, static_cast<uint8_t>(c.firstFrameDone_ ? 0 : kWaitsFirstFrame), 0});
    }
    // A component that has had its OnFirstFrame does not get it again when shown a second time.
    // OnShow comes last, so that it can hide the component again with the lists already in order.
    if (!c.firstFrameDone_) firstFrame_.push_back(&c);
    c.OnShow();
}

void World::HideComponent(Component& c) {
    c.shown_ = false;
    if (c.liveIndex_ >= 0) {
        // Leaves a hole instead of erasing, because ForEachLive may be walking the list and other
        // components hold indices into it.
        live_[c.liveIndex_] = {};
        ++liveHoles_;
        c.liveIndex_ = -1;
    }
    std::erase(firstFrame_, &c);
    sequences_->StopAllOf(c);
    c.OnHide();
    // A count ends with the show (OnHide could still read it).
    if (c.countdown_) StopCountdown(c);
}

// Replaces a component's per-frame call with a running sum until the limit is reached. Returns
// false when the component is not shown, is not in live_, or no slot is left. A second call while
// counting reuses the slot and goes on from the new values.
bool World::StartCountdown(Component& c, float elapsed, float limit) {
    if (!c.shown_ || c.liveIndex_ < 0) return false;
    uint32_t slot;
    if (c.countdown_) {
        slot = c.countdown_ - 1u;
    } else if (!freeCountdowns_.empty()) {
        slot = freeCountdowns_.back();
        freeCountdowns_.pop_back();
    } else {
        if (countdowns_.size() >= 0xFFFFu) return false;  // the component's slot number is 16 bits
        slot = static_cast<uint32_t>(countdowns_.size());
        countdowns_.emplace_back();
    }
    countdowns_[slot] = {elapsed, limit};
    // Stored plus one, so that 0 can mean no countdown: slot 0 is kept as 1, and the highest slot,
    // 65534, as 65535.
    c.countdown_ = static_cast<uint16_t>(slot + 1u);
    LiveEntry& e = live_[c.liveIndex_];
    e.state |= kCounts;
    e.countdown = slot;
    return true;
}

// Hands back the time counted so far, or 0 if there was no countdown. The slot is free for another
// component at once.
float World::StopCountdown(Component& c) {
    if (!c.countdown_) return 0;
    const uint32_t slot = c.countdown_ - 1u;
    const float elapsed = countdowns_[slot].elapsed;
    freeCountdowns_.push_back(slot);
    c.countdown_ = 0;
    if (c.liveIndex_ >= 0) live_[c.liveIndex_].state &= static_cast<uint8_t>(~kCounts);
    return elapsed;
}

void World::Destroy(GameObject* object) {
    if (!object || object->pendingDestroy_) return;
    assert(!object->isTemplate_ && "templates belong to Resources");
    // Between frames the object is gone when this returns; during a frame it lives on, marked,
    // until FlushDestroyed.
    if (!inFrame_) {
        DestroyNow(*object);
        return;
    }
    object->pendingDestroy_ = true;
    destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->pendingDestroy_) return;
    component->pendingDestroy_ = true;
    componentDestroyQueue_.push_back(component);
    if (!inFrame_) FlushDestroyed();
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    root->survivesSceneLoad_ = true;
}

std::unique_ptr<GameObject> World::DetachRoot(GameObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == &object; });
    assert(it != roots_.end());
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void World::DestroyNow(GameObject& object) {
    // Hide first (the whole subtree, as deactivation would), then the destruction callbacks.
    if (object.activeInHierarchy_) {
        ApplyActivation(object, false);
    }
    // Gathered after the hide, because OnHide may have changed the children.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (auto& c : o->children_) stack.push_back(c.get());
    }
    for (GameObject* o : subtree)
        for (auto& c : o->components_) {
            // Needed even after the hide: OnHide may have started a sequence, and a component that
            // was not shown has not been through HideComponent.
            sequences_->StopAllOf(*c);
            std::erase(firstFrame_, c.get());
            if (c->created_) c->OnDestroyed();
        }
    // The systems hear of the objects after the destruction callbacks and before the subtree is
    // freed, so they can still read them.
    for (GameObject* o : subtree)
        for (WorldSystem* s : systems_) s->ObjectDestroyed(*o);

    std::unique_ptr<GameObject> owned;
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &object; });
        owned = std::move(*it);
        siblings.erase(it);
    } else {
        owned = DetachRoot(object);
    }
    owned.reset();
}

void World::FlushDestroyed() {
    // Destruction callbacks may destroy more: loop until the queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Kept as handles because destroying a parent frees its children too: if both are queued
        // and the parent goes first, the child's handle gives null and is passed over. The queue
        // is emptied before the callbacks run, so what they add waits for the next round.
        std::vector<ObjectRef> objects(destroyQueue_.begin(), destroyQueue_.end());
        destroyQueue_.clear();
        for (ObjectRef& ref : objects)
            if (GameObject* o = ref.get()) DestroyNow(*o);

        std::vector<AnyComponentRef> components(componentDestroyQueue_.begin(), componentDestroyQueue_.end());
        componentDestroyQueue_.clear();
        for (AnyComponentRef& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            // A component destroyed on its own goes through the same order as in DestroyNow:
            // hidden, sequences stopped, OnDestroyed if it was created, then freed.
            if (c->shown_) HideComponent(*c);
            sequences_->StopAllOf(*c);
            std::erase(firstFrame_, c);
            if (c->created_) c->OnDestroyed();
            auto& list = c->owner_->components_;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
    }
}

// ---- scenes ----

Status World::LoadScene(std::string_view sceneTemplatePath) {
    // Loaded before anything is torn down, so a failure leaves the present scene as it is.
    auto scene = resources_.LoadTemplate(sceneTemplatePath);
    if (!scene) return Error{scene.error()};
    LoadScene(**scene);
    return Ok();
}

void World::LoadScene(const GameObject& sceneTemplate) {
    // A separate list, since Destroy outside a frame takes objects out of roots_ at once. During a
    // frame the old roots stay until the flush, next to the new ones.
    std::vector<GameObject*> leaving;
    for (auto& r : roots_)
        if (!r->survivesSceneLoad_) leaving.push_back(r.get());
    for (GameObject* r : leaving) Destroy(r);

    std::vector<const GameObject*> sources;
    // The children of the scene template become roots; the template object itself is not copied.
    for (auto& c : sceneTemplate.children_) sources.push_back(c.get());
    ObjectCopier copier(this);
    auto copies = copier.Copy(sources);
    std::vector<GameObject*> added;
    ++hierarchyChanges_;
    for (auto& c : copies) {
        added.push_back(c.get());
        roots_.push_back(std::move(c));
    }
    // Every root of the scene is in place before the first creation callback runs.
    for (GameObject* r : added) ApplyActivation(*r, r->activeSelf_);
}

namespace {
// Visits a parent before its children, and an inactive object keeps its whole subtree out of the
// search. A predicate that returns false throughout makes it visit everything active, as
// FindAllWithTag does.
template <class Pred>
GameObject* FindDepthFirst(GameObject& o, Pred& pred) {
    if (!o.activeInHierarchy()) return nullptr;
    if (pred(o)) return &o;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (GameObject* f = FindDepthFirst(*o.child(i), pred)) return f;
    return nullptr;
}
}  // namespace

GameObject* World::Find(std::string_view name) const {
    CountNameLookup();
    auto pred = [&](GameObject& o) { return o.name() == name && !o.isDestroyed(); };
    for (auto& r : roots_)
        if (GameObject* f = FindDepthFirst(*r, pred)) return f;
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    CountNameLookup();
    auto pred = [&](GameObject& o) { return o.tag() == tag && !o.isDestroyed(); };
    for (auto& r : roots_)
        if (GameObject* f = FindDepthFirst(*r, pred)) return f;
    return nullptr;
}

void World::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    CountNameLookup();
    auto pred = [&](GameObject& o) {
        if (o.tag() == tag && !o.isDestroyed()) out.push_back(&o);
        return false;
    };
    for (auto& r : roots_) FindDepthFirst(*r, pred);
}

// ---- the frame ----

template <class Fn>
void World::ForEachLive(uint8_t hook, Fn&& fn) {
    const bool framePhase = hook & Component::kFrameHook;
    // By index over a list that may grow: components shown meanwhile wait for their first frame.
    for (size_t i = 0; i < live_.size(); ++i) {
        // A copy, because a callback may grow live_ and move its entries; the checks after the
        // call read live_[i] anew.
        const LiveEntry e = live_[i];
        if (!e.component || (e.state & kWaitsFirstFrame)) continue;
        if (framePhase && (e.state & kCounts)) {
            // Counting in the component's place: its sum, not the component.
            Countdown& count = countdowns_[e.countdown];
            // While a component counts, its OnFrame is not called. With a limit of 0.05 and frames
            // of 0.02 the sum goes 0.02, 0.04, 0.06, so the third frame ends it.
            count.elapsed += time_.deltaTime;
            if (count.elapsed < count.limit) continue;
            // Stopped before the callback, so that OnCountdownEnd may start a new countdown.
            StopCountdown(*e.component);
            ++hookCalls_;
            e.component->OnCountdownEnd();
            continue;
        }
        if (e.emptyHooks & hook) continue;
        ++hookCalls_;
        fn(*e.component);
        // Still in its place (not hidden by the call): an empty default is not called again,
        // and a component found to leave all three empty leaves the list (unless it counts).
        if (live_[i].component != e.component) continue;
        const uint8_t empty = e.component->emptyHooks_;
        if ((empty & Component::kAllFrameHooks) == Component::kAllFrameHooks && !(live_[i].state & kCounts)) {
            live_[i] = {};
            e.component->liveIndex_ = -1;
            ++liveHoles_;
        } else {
            live_[i].emptyHooks = empty;
        }
    }
}

void World::RunFirstFrames() {
    // Swapped out, so that components shown by an OnFirstFrame land in the other list and get
    // their own in the next frame.
    firstFrameNow_.swap(firstFrame_);
    firstFrame_.clear();
    for (size_t i = 0; i < firstFrameNow_.size(); ++i) {
        Component* c = firstFrameNow_[i];
        if (!c) continue;
        // Components hidden meanwhile were taken out of firstFrame_, not out of this copy.
        if (!c->shown_ || c->firstFrameDone_) continue;
        // Set before the call: if OnFirstFrame hides and shows the component again, ShowComponent
        // does not queue it a second time.
        c->firstFrameDone_ = true;
        if (c->liveIndex_ >= 0) live_[c->liveIndex_].state &= static_cast<uint8_t>(~kWaitsFirstFrame);
        c->OnFirstFrame();
    }
    firstFrameNow_.clear();
}

void World::CompactLive() {
    // The frame passes over holes without touching anything; closing them touches every
    // component behind the first, so it waits until a quarter of the list is holes.
    if (liveHoles_ == 0 || liveHoles_ * 4 < live_.size()) return;
    // With 400 entries, 99 holes are left alone and 100 are closed. The order is kept and each
    // component learns its new index, so this must not run inside ForEachLive.
    size_t out = 0;
    for (size_t i = 0; i < live_.size(); ++i) {
        if (!live_[i].component) continue;
        live_[i].component->liveIndex_ = static_cast<int>(out);
        live_[out++] = live_[i];
    }
    live_.resize(out);
    liveHoles_ = 0;
}

void World::Frame(float realSeconds) {
    inFrame_ = true;
    time_.frameCount += 1;
    time_.unscaledDeltaTime = realSeconds;
    time_.unscaledTime += realSeconds;
    // The time scale is read once, so a change made by a callback acts from the next frame.
    const float dt = realSeconds * time_.timeScale;
    time_.deltaTime = dt;
    time_.time += dt;
    SyncSequenceClock();

    RunFirstFrames();
    // The host's answers (videos, logins) that came since the last frame.
    hostMessages_->Deliver();
    // Input: the bindings write the pointer, then the canvases route it.
    RunInput();

    // Physics steps: as many 0.02 s steps of game time as have passed, with a cap.
    stepBacklog_ += dt;
    int steps = 0;
    // A backlog of 0.05 gives two steps and leaves 0.01 for the next frame. The small allowance
    // lets a backlog that rounding left just under 0.02 still count as a full step.
    while (stepBacklog_ + 1e-7 >= Time::kFixedStep && steps < Time::kMaxStepsPerFrame) {
        stepBacklog_ -= Time::kFixedStep;
        ++steps;
        time_.inStep = true;
        // Step callbacks read deltaTime as well, so it holds the step's length here and gets the
        // frame's value back afterwards.
        time_.deltaTime = Time::kFixedStep;
        ForEachLive(Component::kStepHook, [](Component& c) { c.OnStep(); });
        for (WorldSystem* s : systems_) s->Step(*this, Time::kFixedStep);
        time_.inStep = false;
        time_.deltaTime = dt;
        ++time_.stepCount;
    }
    // After a frame of 1 s at normal speed, eight steps cover 0.16 s and the remaining 0.84 is cut
    // to 0.02, so that slow frames do not pile up more and more steps. Game time has still moved
    // on by the full second.
    if (steps == Time::kMaxStepsPerFrame) stepBacklog_ = std::min(stepBacklog_, double(Time::kFixedStep));

    ForEachLive(Component::kFrameHook | Component::kFrameRest, [](Component& c) { c.OnFrame(); });
    sequences_->ResumeDue(time_.time, time_.unscaledTime);
    for (WorldSystem* s : systems_) s->Animate(*this, dt);
    ForEachLive(Component::kLateFrameHook, [](Component& c) { c.OnLateFrame(); });
    // Runs when no loop is walking live_ any more. It comes before CompactLive because hiding what
    // it destroys can leave new holes.
    FlushDestroyed();
    CompactLive();
    inFrame_ = false;
    for (WorldSystem* s : systems_) s->Render(*this);
    input_.EndFrame();
}

void World::RequestQuit(int exitCode, std::string message) {
    if (quitRequested_) return;  // the first reason is the one worth telling
    quitRequested_ = true;
    exitCode_ = exitCode;
    quitMessage_ = std::move(message);
}

}  // namespace engine
