#pragma once
// The registry of component types. A type registers once, next to its definition, with the
// fields a template may set and the methods a button or an animation event may call by name:
//
//   static const bool registered = engine::RegisterComponent<MapEndAnimator>("MapEndAnimator")
//       .Field("Arrow", &MapEndAnimator::Arrow)
//       .Method("CloseDoor", &MapEndAnimator::CloseDoor)
//       .NeedsAnimator({lift_names::kGameEnd}, {}, {}, {"CloseDoor"})
//       .NeedsOnField("Arrow", engine::Needs().States({lift_names::kArrowIdle}));
//
// The same table serves template loading, copying (fields are copied, references into the
// copied subtree are pointed at the copy) and calls by name. What a component finds by name
// on its object - children, and the parameters, states and events of the Animator beside it -
// on a child, and on the objects its reference fields point to, it declares here with the same
// constants its code uses, and the content check reads them.
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/MethodArg.h"

namespace engine {

// The objects a field's value points to: one for an object or component reference, the root
// of another template for a template reference, each element's for a list of them, none for
// plain values.
template <class M>
struct FieldTargets {
    static constexpr bool kPoints = false;
    static void Collect(const M&, std::vector<const GameObject*>&) {}
};
template <>
struct FieldTargets<ObjectRef> {
    static constexpr bool kPoints = true;
    static void Collect(const ObjectRef& r, std::vector<const GameObject*>& out) {
        if (const GameObject* o = r.get()) out.push_back(o);
    }
};
template <>
struct FieldTargets<AnyComponentRef> {
    static constexpr bool kPoints = true;
    static void Collect(const AnyComponentRef& r, std::vector<const GameObject*>& out) {
        if (const Component* c = r.get()) out.push_back(&c->gameObject());
    }
};
template <>
struct FieldTargets<TemplateRef> {
    static constexpr bool kPoints = true;
    static void Collect(const TemplateRef& r, std::vector<const GameObject*>& out) {
        if (const GameObject* o = r.get()) out.push_back(o);
    }
};
template <class T>
struct FieldTargets<ComponentRef<T>> {
    static constexpr bool kPoints = true;
    static void Collect(const ComponentRef<T>& r, std::vector<const GameObject*>& out) {
        FieldTargets<AnyComponentRef>::Collect(r.any(), out);  // T may be only declared here
    }
};
template <class T>
struct FieldTargets<std::vector<T>> {
    static constexpr bool kPoints = FieldTargets<T>::kPoints;
    static void Collect(const std::vector<T>& list, std::vector<const GameObject*>& out) {
        for (const T& element : list) FieldTargets<T>::Collect(element, out);
    }
};

struct FieldInfo {
    std::string name;
    std::function<Status(Component&, const nlohmann::json&, TemplateContext&)> read;
    std::function<void(Component& dst, const Component& src)> copy;
    std::function<void(Component&, const RefRemap&)> remap;
    // Appends the objects the field points to; empty for a field that holds no reference.
    std::function<void(const Component&, std::vector<const GameObject*>&)> targets;
};

struct MethodInfo {
    std::string name;
    MethodArg::Kind argKind = MethodArg::Kind::None;
    std::function<void(Component&, const MethodArg&)> call;
};

struct ChildNeeds;

// What code looks up by name on one object, for the content check. Chained to declare:
//   engine::Needs().Child(kText).States({kLight}).OnChild(kModel, engine::Needs().Bools({kRun}))
struct ObjectNeeds {
    std::vector<std::string> children;     // paths below the object (GameObject::Find)
    std::vector<std::string> descendants;  // names anywhere below it
    // Of the Animator on the object (an Animator is needed when any is given): parameters,
    // states on any layer, states played on the first layer by index, methods its events call.
    std::vector<std::string> bools, triggers, states, firstLayerStates, events;
    std::vector<ChildNeeds> onChildren;  // what is found on a child (which must be there)

    ObjectNeeds& Child(std::string path) { return Add(children, {std::move(path)}); }
    ObjectNeeds& Descendant(std::string name) { return Add(descendants, {std::move(name)}); }
    ObjectNeeds& Bools(std::vector<std::string> names) { return Add(bools, std::move(names)); }
    ObjectNeeds& Triggers(std::vector<std::string> names) { return Add(triggers, std::move(names)); }
    ObjectNeeds& States(std::vector<std::string> names) { return Add(states, std::move(names)); }
    ObjectNeeds& FirstLayerStates(std::vector<std::string> names) { return Add(firstLayerStates, std::move(names)); }
    ObjectNeeds& Events(std::vector<std::string> names) { return Add(events, std::move(names)); }
    ObjectNeeds& OnChild(std::string path, ObjectNeeds needs);

    bool Animation() const {
        return !bools.empty() || !triggers.empty() || !states.empty() || !firstLayerStates.empty() || !events.empty();
    }
    bool Empty() const { return children.empty() && descendants.empty() && !Animation() && onChildren.empty(); }

private:
    ObjectNeeds& Add(std::vector<std::string>& to, std::vector<std::string> names) {
        to.insert(to.end(), std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
        return *this;
    }
};

struct ChildNeeds {
    std::string path;  // below the object (GameObject::Find)
    ObjectNeeds needs;
};

inline ObjectNeeds& ObjectNeeds::OnChild(std::string path, ObjectNeeds needs) {
    onChildren.push_back({std::move(path), std::move(needs)});
    return *this;
}

inline ObjectNeeds Needs() { return {}; }

// The needs of the object a reference field points to (of each, for a list of references);
// a field left unset needs nothing.
struct FieldNeeds {
    std::string field;
    ObjectNeeds needs;
};

// What a component looks up by name: on its own object, and through its reference fields.
struct ComponentNeeds {
    ObjectNeeds own;
    std::vector<FieldNeeds> onFields;

    bool Empty() const { return own.Empty() && onFields.empty(); }
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    ComponentNeeds needs;

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    ComponentType& Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> create);
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;

    // Calls `method` on `component` if its type has it; false otherwise. A method that takes
    // an argument receives `arg` converted to its kind (a missing argument reads as 0 / "").
    bool Invoke(Component& component, std::string_view method, const MethodArg& arg = {}) const;

private:
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

// A declaration of needs on a field that is not registered, or holds no reference, is a
// programming error of the registration: reported and asserted.
void RequireReferenceField(const ComponentType& type, std::string_view field);

int ArgAsInt(const MethodArg& a);
float ArgAsFloat(const MethodArg& a);
bool ArgAsBool(const MethodArg& a);
const std::string& ArgAsString(const MethodArg& a);

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    template <class M>
    ComponentTypeBuilder& Field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](Component& c, const nlohmann::json& j, TemplateContext& ctx) {
            return FieldCodec<M>::Read(static_cast<T&>(c).*member, j, ctx);
        };
        f.copy = [member](Component& dst, const Component& src) {
            static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
        };
        f.remap = [member](Component& c, const RefRemap& m) { FieldCodec<M>::Remap(static_cast<T&>(c).*member, m); };
        if constexpr (FieldTargets<M>::kPoints)
            f.targets = [member](const Component& c, std::vector<const GameObject*>& out) {
                FieldTargets<M>::Collect(static_cast<const T&>(c).*member, out);
            };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    ComponentTypeBuilder& Method(std::string name, void (T::*fn)()) {
        return AddMethod(std::move(name), MethodArg::Kind::None,
                         [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); });
    }
    ComponentTypeBuilder& Method(std::string name, void (T::*fn)(int)) {
        return AddMethod(std::move(name), MethodArg::Kind::Int,
                         [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(ArgAsInt(a)); });
    }
    ComponentTypeBuilder& Method(std::string name, void (T::*fn)(float)) {
        return AddMethod(std::move(name), MethodArg::Kind::Float,
                         [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(ArgAsFloat(a)); });
    }
    ComponentTypeBuilder& Method(std::string name, void (T::*fn)(bool)) {
        return AddMethod(std::move(name), MethodArg::Kind::Bool,
                         [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(ArgAsBool(a)); });
    }
    ComponentTypeBuilder& Method(std::string name, void (T::*fn)(const std::string&)) {
        return AddMethod(std::move(name), MethodArg::Kind::String,
                         [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(ArgAsString(a)); });
    }

    ComponentTypeBuilder& NeedsChild(std::string path) {
        type_.needs.own.Child(std::move(path));
        return *this;
    }
    ComponentTypeBuilder& NeedsDescendant(std::string name) {
        type_.needs.own.Descendant(std::move(name));
        return *this;
    }
    // The Animator on the component's object: its bool and trigger parameters, states (on any
    // layer) and the methods its events call.
    ComponentTypeBuilder& NeedsAnimator(std::vector<std::string> bools, std::vector<std::string> triggers,
                                        std::vector<std::string> states, std::vector<std::string> events) {
        type_.needs.own.Bools(std::move(bools)).Triggers(std::move(triggers)).States(std::move(states)).Events(
            std::move(events));
        return *this;
    }
    // What the code finds on a child of the component's object (the child is needed too).
    ComponentTypeBuilder& NeedsOnChild(std::string path, ObjectNeeds needs) {
        type_.needs.own.OnChild(std::move(path), std::move(needs));
        return *this;
    }
    // What the code finds on the object a reference field (registered above) points to.
    ComponentTypeBuilder& NeedsOnField(std::string field, ObjectNeeds needs) {
        RequireReferenceField(type_, field);
        type_.needs.onFields.push_back({std::move(field), std::move(needs)});
        return *this;
    }

    operator bool() const { return true; }

private:
    ComponentTypeBuilder& AddMethod(std::string name, MethodArg::Kind kind,
                                    std::function<void(Component&, const MethodArg&)> call) {
        type_.methods.push_back({std::move(name), kind, std::move(call)});
        return *this;
    }
    ComponentType& type_;
};

template <class T>
ComponentTypeBuilder<T> RegisterComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    ComponentType& type =
        ComponentRegistry::Get().Add(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); });
    return ComponentTypeBuilder<T>(type);
}

}  // namespace engine
