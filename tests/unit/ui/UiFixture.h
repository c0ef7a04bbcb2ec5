#pragma once
// A canvas in a bare world, elements made in code, and a pointer the test moves between frames.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace ui_test {

// Writes "name:down", "name:up", "name:left", "name:move", "name:cancel" into a shared log.
class PointerLog : public engine::Component, public engine::PointerHandler {
public:
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const engine::PointerEvent& e) override { Note("down", e.pointer); }
    void OnPointerUp(const engine::PointerEvent& e) override { Note("up", e.pointer); }
    void OnPointerLeft(const engine::PointerEvent&) override { Note("left"); }
    void OnPointerMove(const engine::PointerEvent&) override { Note("move"); }
    void OnPointerCancel(const engine::PointerEvent&) override { Note("cancel"); }

private:
    // A press and a release name their pointer when it is not pointer 0: "name:down#1".
    void Note(const char* what, int pointer = 0) {
        log->push_back(gameObject().name() + ":" + what + (pointer ? "#" + std::to_string(pointer) : ""));
    }
};

class UiFixture : public ::testing::Test {
protected:
    engine::World world{engine::WorldSettings{}};
    engine::GameObject& canvasObject = world.CreateObject("Canvas");
    engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
    std::vector<std::string> log;

    // An element at canvas-unit rectangle [min, max] (anchors collapsed at the parent's lower left).
    engine::GameObject& Element(const char* name, glm::vec2 min, glm::vec2 max, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = world.CreateObject(name, parent ? parent : &canvasObject);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = glm::vec2(0.0f);
        rt.pivot = glm::vec2(0.0f);
        rt.anchoredPosition = min;
        rt.sizeDelta = max - min;
        return o;
    }
    PointerLog& Logged(engine::GameObject& o) {
        auto& l = o.AddComponent<PointerLog>();
        l.log = &log;
        return l;
    }
    // One frame with the pointer at `screen`, held or not.
    void Pointer(glm::vec2 screen, bool held) {
        world.input().pointerPosition = screen;
        world.input().pointerHeld = held;
        world.Frame(0.02f);
    }
    // Finger `pointer` (1 ..) at `screen`, held or not, before the next frame.
    void Finger(int pointer, glm::vec2 screen, bool held) {
        world.input().fingers[size_t(pointer - 1)] = {screen, held};
    }
    void Tap(glm::vec2 screen) {
        Pointer(screen, true);
        Pointer(screen, false);
    }
};

using Log = std::vector<std::string>;

}  // namespace ui_test
