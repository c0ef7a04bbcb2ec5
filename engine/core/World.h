#pragma once
// The running game: the scene's root objects, the clocks, the random source, input, content
// and the engine services, and the frame loop. One World is current at a time; tests build
// and tear down as many as they like, one after another.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Expected.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

namespace engine {

class GameObject;
class Component;
class WorldSystem;
class KeyValueStore;
class AudioDevice;
class SequenceScheduler;
class PhysicsWorld;
class NavigationWorld;
class HostMessageQueue;
class HostReceiver;
class AnimationSystem;

struct WorldSettings {
    std::filesystem::path contentRoot;
    std::filesystem::path generatedRoot;
    uint64_t seed = 1;
    // The frames follow the clock (a person playing in a window). Otherwise they are fixed
    // steps (headless runs, screenshots, tests), and nothing may depend on how long work takes.
    bool realTime = false;
};

class World {
public:
    explicit World(WorldSettings settings);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world (the one made last and not yet destroyed).
    static World& Current();
    static World* CurrentOrNull();

    Time& time() { return time_; }
    bool realTime() const { return realTime_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    Resources& resources() { return resources_; }

    // Engine services, owned by whoever made the World (the program or a test).
    KeyValueStore& store();
    bool hasStore() const { return store_ != nullptr; }
    void SetStore(KeyValueStore* store) { store_ = store; }
    AudioDevice* audio() const { return audio_; }
    void SetAudio(AudioDevice* audio) { audio_ = audio; }
    // The simulation modules, each made by whoever made the World and registered here by its
    // own constructor; nullptr when a test or tool runs without one.
    PhysicsWorld* physics() const { return physics_; }
    void SetPhysics(PhysicsWorld* physics) { physics_ = physics; }
    NavigationWorld* navigation() const { return navigation_; }
    void SetNavigation(NavigationWorld* navigation) { navigation_ = navigation; }
    AnimationSystem* animation() const { return animation_; }
    void SetAnimation(AnimationSystem* animation) { animation_ = animation; }
    // The host platform's receiver (adverts, analytics, login), or nullptr on a platform with
    // none; and the queue through which its answers come, delivered once a frame.
    HostReceiver* host() const { return host_; }
    void SetHost(HostReceiver* host) { host_ = host; }
    HostMessageQueue& hostMessages() { return *hostMessages_; }
    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);

    // Objects.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Copies a template or a live object. Creation and show callbacks of the copy run inside
    // this call, after the whole copy exists; references into the subtree point into the copy.
    GameObject* Instantiate(const GameObject& source, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& source, GameObject* parent, const glm::vec3& position,
                            const glm::quat& rotation);
    // Destruction happens at the end of the frame (or at once when no frame is running).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject& root);
    // Counts the objects placed in the hierarchy (made, copied, loaded with a scene, moved to
    // another parent): who keeps an object found by its path asks again only when it changed.
    uint64_t hierarchyChanges() const { return hierarchyChanges_; }
    // The per-step, per-frame and late hooks called so far; a component's empty defaults are
    // called once each and never again.
    uint64_t hookCalls() const { return hookCalls_; }

    // Replaces the scene: destroys every root not marked to survive, then copies the scene
    // template's children in as roots. All their creation callbacks run before any
    // before-first-frame callback.
    Status LoadScene(std::string_view sceneTemplatePath);
    void LoadScene(const GameObject& sceneTemplate);

    size_t rootCount() const { return roots_.size(); }
    GameObject* root(size_t i) const { return roots_[i].get(); }
    // Active objects only, depth first over the roots in order.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;

    // One frame of `realSeconds` of real time.
    void Frame(float realSeconds);
    bool inFrame() const { return inFrame_; }

    // A fatal problem (bad content at start-up): the program stops after this frame with the
    // message and the exit code.
    void RequestQuit(int exitCode, std::string message = {});
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }
    const std::string& quitMessage() const { return quitMessage_; }

    SequenceScheduler& sequences() { return *sequences_; }

private:
    friend class GameObject;
    friend class Component;

    void ShowComponent(Component& c);
    void HideComponent(Component& c);
    GameObject* CopyAndShow(const GameObject& source, GameObject* parent, const glm::vec3* position,
                            const glm::quat* rotation);
    void CreateAndShow(GameObject& root);
    // Sets the activation of `root`'s subtree (its own flag already set) and runs the show or
    // hide callbacks, parents first. Callbacks may activate other objects: each nesting level
    // has its own scratch lists, kept between calls, so pooling objects allocates nothing.
    void ApplyActivation(GameObject& root, bool active);
    void RunActivation(const std::vector<ObjectRef>& changed, bool active);
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    void CompactLive();
    bool StartCountdown(Component& c, float elapsed, float limit);
    float StopCountdown(Component& c);
    void RunFirstFrames();
    void RunInput();
    void AddInputTaker(Component& component, int stage);
    // The clocks that sequence waits read (one World runs at a time).
    void SyncSequenceClock() const;
    template <class Fn>
    void ForEachLive(uint8_t hook, Fn&& fn);

    std::unique_ptr<GameObject> DetachRoot(GameObject& object);

    Time time_;
    Random random_;
    Input input_;
    Resources resources_;
    KeyValueStore* store_ = nullptr;
    AudioDevice* audio_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    NavigationWorld* navigation_ = nullptr;
    AnimationSystem* animation_ = nullptr;
    HostReceiver* host_ = nullptr;
    std::unique_ptr<HostMessageQueue> hostMessages_;
    std::vector<WorldSystem*> systems_;  // in their declared order
    // Components that take input, by stage (Component::TakeInput), in order of asking.
    std::vector<AnyComponentRef> inputBindings_, inputRouting_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    uint64_t hierarchyChanges_ = 0;
    // Shown components that have a per-frame hook to run, in order of showing, with the hooks
    // they are known to leave empty (or that rest): the frame skips those without touching the
    // component. Hidden ones leave holes, closed once they make a quarter of the list.
    // The entry also knows whether the component still waits for its before-first-frame and
    // whether the frame counts for it (Component::StartCountdown), so the frame decides
    // without reading the component.
    struct LiveEntry {
        Component* component = nullptr;
        uint8_t emptyHooks = 0;
        uint8_t state = 0;       // kWaitsFirstFrame, kCounts
        uint32_t countdown = 0;  // the slot in countdowns_ while kCounts
    };
    enum : uint8_t { kWaitsFirstFrame = 1, kCounts = 2 };
    std::vector<LiveEntry> live_;
    // The sums the frame adds game time to for the components that count (one slot each, the
    // free ones reused); touched in the order of the live list, never the components.
    struct Countdown {
        float elapsed = 0;
        float limit = 0;
    };
    std::vector<Countdown> countdowns_;
    std::vector<uint32_t> freeCountdowns_;
    std::vector<Component*> firstFrame_;    // shown, waiting for their before-first-frame
    std::vector<Component*> firstFrameNow_; // scratch, reused each frame
    struct ActivationScratch {
        std::vector<GameObject*> objects;
        std::vector<ObjectRef> refs;
    };
    std::vector<std::unique_ptr<ActivationScratch>> activationScratch_;
    size_t activationDepth_ = 0;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::unique_ptr<SequenceScheduler> sequences_;
    double stepBacklog_ = 0;  // game seconds not yet stepped
    uint64_t hookCalls_ = 0;
    size_t liveHoles_ = 0;
    bool inFrame_ = false;
    bool realTime_ = false;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    std::string quitMessage_;
    World* previous_ = nullptr;
};

}  // namespace engine
