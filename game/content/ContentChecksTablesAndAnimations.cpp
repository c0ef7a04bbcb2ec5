// The content check of the four tables and of every animation controller.
#include <algorithm>
#include <functional>
#include <string_view>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/content/ContentChecker.h"

namespace game {

// Every row the game forms, read by member name.
void ContentChecker::CheckTables() {
    using Check = std::function<std::string(std::string_view)>;
    // The four parsers return different result types, so each lambda reduces its result to an
    // error text. An empty text means the table parsed.
    const std::pair<const char*, Check> tables[] = {
        {"GunData", [](std::string_view t) { auto r = ParseGunTable(t); return r ? std::string() : r.error(); }},
        {"HeadData", [](std::string_view t) { auto r = ParseHeadTable(t); return r ? std::string() : r.error(); }},
        {"BodyData", [](std::string_view t) { auto r = ParseBodyTable(t); return r ? std::string() : r.error(); }},
        {"LevelData", [](std::string_view t) { auto r = ParseLevelTable(t); return r ? std::string() : r.error(); }},
    };
    for (const auto& [name, check] : tables) {
        // Counted before loading, so a table that cannot be read still shows in the total.
        ++report_.tables;
        auto text = world_.resources().LoadText(name);
        if (!text) {
            Fault(text.error());
            // One unreadable table does not end the check; the remaining ones are still tried.
            continue;
        }
        if (std::string error = check(*text); !error.empty()) Fault("data/" + std::string(name) + ".json: " + error);
    }
    // Parses LevelData a second time, because the loop above keeps only error texts and drops the
    // rows. Failures need no report here, as the loop has already made it; levels_ then stays as
    // it was. Whatever reads levels_ has to run after this.
    if (auto text = world_.resources().LoadText("LevelData"))
        if (auto table = ParseLevelTable(*text)) levels_ = std::move(*table);
}

// Every controller file parses.
void ContentChecker::CheckAnimations() {
    for (const std::string& path : ResourcesUnder("animations", ".json")) {
        ++report_.animations;
        // Goes by the files in the folder, so a controller that no template names is parsed as
        // well.
        auto controller = modules_.animation.LoadController(path);
        if (!controller) Fault(controller.error());
    }
}

// Every animator of a template has a controller that loads and whose events reach its object.
void ContentChecker::CheckAnimatorsIn(const engine::GameObject& root, const std::string& file) {
    std::vector<engine::Animator*> animators;
    root.GetComponentsInChildren<engine::Animator>(animators, true);
    for (const engine::Animator* anim : animators) {
        const std::string& path = anim->controllerPath();
        if (path.empty()) continue;
        const std::string where = file + ": object \"" + anim->gameObject().name() + "\": ";
        auto controller = modules_.animation.LoadController(path);
        // The events can be checked only on a controller that loaded, so an animator gives either
        // a load fault or event faults.
        if (!controller) Fault(where + "Animator: " + controller.error());
        else CheckEventsReach(anim->gameObject(), **controller, where);
    }
}

// Every event of the controller must reach a method of a component on the animator's object.
void ContentChecker::CheckEventsReach(const engine::GameObject& o, const engine::AnimatorController& c,
                                      const std::string& where) {
    // EventMethods gives each name once, so a method that several clips call is reported once per
    // animator.
    for (const std::string& method : EventMethods(c)) {
        bool found = false;
        // Only components on this very object count, not those of its parents or children. The
        // search ends at the first match, and a component without a type is passed over.
        for (size_t i = 0; i < o.componentCount() && !found; ++i)
            if (const engine::ComponentType* type = o.component(i)->type()) found = type->FindMethod(method) != nullptr;
        if (!found)
            Fault(where + "controller \"" + c.path + "\" has an event \"" + method +
                  "\" that reaches no component of the object");
    }
}

// Compares the names a component declared in its needs with the controller of the Animator on the
// given object. CheckObjectNeeds calls it when the needs concern animation. A missing name does
// not stop the check, so one call can add several faults, each beginning with the caller's prefix.
void ContentChecker::CheckController(const engine::GameObject& o, const std::string& where,
                                     const engine::ObjectNeeds& needs) {
    const auto* anim = o.GetComponent<engine::Animator>();
    if (!anim) {
        Fault(where + "no Animator");
        return;
    }
    auto controller = modules_.animation.LoadController(anim->controllerPath());
    if (!controller) return;  // reported with the template
    const engine::AnimatorController& c = **controller;
    const std::string named = where + "controller \"" + anim->controllerPath() + "\" ";
    // Name and kind must both match: a trigger called "Open" does not satisfy a declared bool
    // "Open". The index is tested for being negative before the cast, which would turn it into a
    // huge position.
    auto hasParameter = [&](const std::string& name, engine::ParameterKind kind) {
        const int i = c.FindParameter(name);
        return i >= 0 && c.parameters[static_cast<size_t>(i)].kind == kind;
    };
    for (const std::string& p : needs.bools)
        if (!hasParameter(p, engine::ParameterKind::Bool)) Fault(named + "has no bool \"" + p + "\"");
    for (const std::string& p : needs.triggers)
        if (!hasParameter(p, engine::ParameterKind::Trigger)) Fault(named + "has no trigger \"" + p + "\"");
    for (const std::string& name : needs.states) {
        bool found = false;
        // A state in this list may sit on any layer; one match is enough.
        for (const engine::AnimatorLayer& layer : c.layers) found = found || layer.FindState(name) >= 0;
        if (!found) Fault(named + "has no state \"" + name + "\"");
    }
    // These states must be on layer 0 itself. The test for no layers comes first, so that
    // layers[0] is not read from an empty list.
    for (const std::string& name : needs.firstLayerStates)
        if (c.layers.empty() || c.layers[0].FindState(name) < 0)
            Fault(named + "has no state \"" + name + "\" on its first layer");
    const std::vector<std::string> methods = EventMethods(c);
    for (const std::string& e : needs.events)
        if (std::find(methods.begin(), methods.end(), e) == methods.end()) Fault(named + "calls no \"" + e + "\"");
}

// Collects the methods that the clips' events call, each once, in the order first met: clips
// calling A, B and then B, C give A, B, C.
std::vector<std::string> ContentChecker::EventMethods(const engine::AnimatorController& c) {
    std::vector<std::string> methods;
    for (const engine::AnimationClip& clip : c.clips)
        for (const engine::AnimationEvent& e : clip.events)
            if (std::find(methods.begin(), methods.end(), e.method) == methods.end()) methods.push_back(e.method);
    return methods;
}

}  // namespace game
