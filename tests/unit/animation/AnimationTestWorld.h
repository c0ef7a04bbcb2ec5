#pragma once
// A headless world with the animation module over the fixture content, rigs built in code,
// and a component that writes every animation event it receives into a log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace testing_support {

// Receives clip events by name. "Stop" does what `onStop` says: "hide", "destroy", "disable",
// "swap" (to Test/Machine) or "play" (the state "Ticks").
class EventLog : public engine::Component {
public:
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    std::string onStop;

    void A() { Log().push_back("A"); }
    void B() { Log().push_back("B"); }
    void D() { Log().push_back("D"); }
    void Level(int level) { Log().push_back("Level:" + std::to_string(level)); }
    void Stop();
};

class AnimationTest : public ::testing::Test {
protected:
    static engine::WorldSettings Settings() {
        engine::WorldSettings s;
        s.contentRoot = STILLFIRE_TEST_FIXTURES "/content";
        return s;
    }
    void SetUp() override { EventLog::Log().clear(); }
    std::vector<std::string>& log() { return EventLog::Log(); }

    // A root with an Animator (and an EventLog) and the named parts as children; "a/b" makes
    // the nested pair.
    engine::Animator& Rig(const char* controller, std::initializer_list<const char*> parts = {}) {
        engine::GameObject& root = world.CreateObject("Rig");
        for (const char* part : parts) {
            std::string path(part);
            engine::GameObject* at = &root;
            size_t start = 0;
            while (start <= path.size()) {
                size_t end = path.find('/', start);
                if (end == std::string::npos) end = path.size();
                const std::string name = path.substr(start, end - start);
                engine::GameObject* next = at->Find(name);
                at = next ? next : &world.CreateObject(name, at);
                start = end + 1;
            }
        }
        root.AddComponent<EventLog>();
        auto& animator = root.AddComponent<engine::Animator>();
        animator.SetController(controller);
        return animator;
    }

    engine::World world{Settings()};
    engine::AnimationSystem animation{world};
};

}  // namespace testing_support
