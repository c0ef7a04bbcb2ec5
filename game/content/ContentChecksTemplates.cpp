// The content check of every template: it loads strictly (known types, fields, references,
// nested templates), its animators' controllers load, and each component finds what it
// declared at its registration that it looks up by name.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/content/ContentChecker.h"

namespace game {

void ContentChecker::CheckTemplates() {
    for (const std::string& path : ResourcesUnder("prefabs", ".json")) {
        ++report_.templates;
        auto loaded = world_.resources().LoadTemplate(path);
        if (!loaded) {
            Fault(loaded.error());
            continue;
        }
        const std::string file = "prefabs/" + path + ".json";
        CheckAnimatorsIn(**loaded, file);
        CheckDeclaredNeeds(**loaded, file);
    }
}

// What each component declared: on its own object and its children, and on each object a
// field with declared needs points to (a field left unset needs nothing).
void ContentChecker::CheckDeclaredNeeds(const engine::GameObject& o, const std::string& file) {
    std::vector<const engine::GameObject*> targets;
    for (size_t i = 0; i < o.componentCount(); ++i) {
        const engine::Component& component = *o.component(i);
        const engine::ComponentType* type = component.type();
        if (!type || type->needs.Empty()) continue;
        const std::string object = "object \"" + o.name() + "\": ";
        CheckObjectNeeds(o, file, object + type->name + " ", object, type->needs.own);
        for (const engine::FieldNeeds& onField : type->needs.onFields) {
            const engine::FieldInfo* field = type->FindField(onField.field);
            const std::string named = object + type->name + "." + onField.field;
            if (!field || !field->targets) {
                Fault(file + ": " + named + ": declared needs on a field that holds no reference");
                continue;
            }
            targets.clear();
            field->targets(component, targets);
            for (const engine::GameObject* target : targets) {
                const std::string where = named + " \"" + target->name() + "\"";
                CheckObjectNeeds(*target, file, where + " ", where + ": ", onField.needs);
            }
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i) CheckDeclaredNeeds(*o.child(i), file);
}

// `childWhere` starts the faults of missing children, `animatorWhere` those of its Animator.
void ContentChecker::CheckObjectNeeds(const engine::GameObject& target, const std::string& file,
                                      const std::string& childWhere, const std::string& animatorWhere,
                                      const engine::ObjectNeeds& needs) {
    for (const std::string& child : needs.children)
        Require(target.Find(child) != nullptr, file, childWhere + "has no child \"" + child + "\"");
    for (const std::string& name : needs.descendants)
        Require(target.FindInDescendants(name) != nullptr, file, childWhere + "has no child \"" + name + "\"");
    if (needs.Animation()) CheckController(target, file + ": " + animatorWhere, needs);
    for (const engine::ChildNeeds& onChild : needs.onChildren) {
        const engine::GameObject* child = target.Find(onChild.path);
        if (!child) {
            Fault(file + ": " + childWhere + "has no child \"" + onChild.path + "\"");
            continue;
        }
        const std::string where = childWhere + "child \"" + onChild.path + "\"";
        CheckObjectNeeds(*child, file, where + " ", where + ": ", onChild.needs);
    }
}

}  // namespace game
