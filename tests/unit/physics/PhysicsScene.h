#pragma once
// Tiny physics scenes for the tests: a World with its physics, builders for static boxes and
// bodies, and a component that logs the contacts and trigger entries its object hears.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

// Logs what its object hears; `touching` is begins minus ends, as a character counts walls.
class ContactLog : public engine::Component {
public:
    struct Event {
        std::string kind;   // "begin", "end", "enter"
        std::string other;  // the other object's name
        glm::vec3 point{0}, normal{0};
        int layer = -1;  // the other side's layer, as the contact tells it
    };
    std::vector<Event> events;
    int touching = 0;
    // Runs after logging, to act like a game handler (pool, destroy, count).
    std::function<void(ContactLog&, const Event&)> react;

    int Count(const std::string& kind) const {
        int n = 0;
        for (const Event& e : events) n += e.kind == kind;
        return n;
    }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const Event& e : events) out.push_back(e.kind + ":" + e.other);
        return out;
    }

protected:
    void OnContactBegin(const engine::Contact& c) override {
        ++touching;
        Log({"begin", Name(c.other.get()), c.point, c.normal, c.otherLayer});
    }
    void OnContactEnd(const engine::Contact& c) override {
        --touching;
        Log({"end", Name(c.other.get()), c.point, c.normal, c.otherLayer});
    }
    void OnTriggerEnter(engine::GameObject& other) override { Log({"enter", other.name(), {}, {}}); }

private:
    static std::string Name(const engine::GameObject* o) { return o ? o->name() : "<none>"; }
    void Log(Event e) {
        events.push_back(e);
        if (react) react(*this, events.back());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    engine::World world{engine::WorldSettings{}};
    engine::PhysicsWorld physics{world};

    // One frame of exactly one physics step.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Frame(engine::Time::kFixedStep);
    }

    engine::GameObject& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                            int layer = game::Layer::Wall, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = world.CreateObject(name, parent);
        o.SetLayer(layer);
        o.transform().SetPosition(position);
        o.AddComponent<engine::BoxCollider>().size = size;
        return o;
    }
    engine::GameObject& Ground(const std::string& name = "Ground") {
        return Box(name, {0, -0.5f, 0}, {40, 1, 40}, game::Layer::Ground);
    }
    // A body with a sphere, gravity off unless asked, logging its contacts.
    engine::GameObject& Ball(const std::string& name, const glm::vec3& position, float radius = 0.25f,
                             int layer = game::Layer::Player, bool gravity = false) {
        engine::GameObject& o = world.CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(position);
        o.AddComponent<engine::SphereCollider>().radius = radius;
        o.AddComponent<engine::RigidBody>().SetUseGravity(gravity);
        o.AddComponent<ContactLog>();
        return o;
    }
    static engine::RigidBody& Body(engine::GameObject& o) { return *o.GetComponent<engine::RigidBody>(); }
    static ContactLog& Log(engine::GameObject& o) {
        auto* log = o.GetComponent<ContactLog>();
        return log ? *log : o.AddComponent<ContactLog>();
    }
};

}  // namespace physics_test
