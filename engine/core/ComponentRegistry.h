#pragma once
// The registry of component types. A type registers once, next to its definition, with the
// fields a template may set and the methods a button or an animation event may call by name:
//
//   static const bool registered = engine::RegisterComponent<MapEnd>("MapEnd")
//       .Field("speed", &MapEnd::speed)
//       .Field("playerPoint", &MapEnd::playerPoint)
//       .Method("Open", &MapEnd::Open)
//       .NeedsChild(MapEnd::kPlayerPoint);
//
// The same table serves template loading, copying (fields are copied, references into the
// copied subtree are pointed at the copy) and calls by name. What a component finds by name
// on its object - children, and the parameters, states and events of the Animator beside it -
// it declares here with the same constants its code uses, and the content check reads them.
#include <functional>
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

struct FieldInfo {
    std::string name;
    std::function<Status(Component&, const nlohmann::json&, TemplateContext&)> read;
    std::function<void(Component& dst, const Component& src)> copy;
    std::function<void(Component&, const RefRemap&)> remap;
};

struct MethodInfo {
    std::string name;
    MethodArg::Kind argKind = MethodArg::Kind::None;
    std::function<void(Component&, const MethodArg&)> call;
};

// What a component looks up by name on its object, for the content check.
struct ComponentNeeds {
    std::vector<std::string> children;     // paths below its object (GameObject::Find)
    std::vector<std::string> descendants;  // names anywhere below it
    // Of the Animator on its object (an Animator is needed when any is given).
    std::vector<std::string> bools, triggers, states, events;

    bool Animation() const { return !bools.empty() || !triggers.empty() || !states.empty() || !events.empty(); }
    bool Empty() const { return children.empty() && descendants.empty() && !Animation(); }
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
        type_.needs.children.push_back(std::move(path));
        return *this;
    }
    ComponentTypeBuilder& NeedsDescendant(std::string name) {
        type_.needs.descendants.push_back(std::move(name));
        return *this;
    }
    // The Animator on the component's object: its bool and trigger parameters, states (on any
    // layer) and the methods its events call.
    ComponentTypeBuilder& NeedsAnimator(std::vector<std::string> bools, std::vector<std::string> triggers,
                                        std::vector<std::string> states, std::vector<std::string> events) {
        ComponentNeeds& n = type_.needs;
        n.bools.insert(n.bools.end(), bools.begin(), bools.end());
        n.triggers.insert(n.triggers.end(), triggers.begin(), triggers.end());
        n.states.insert(n.states.end(), states.begin(), states.end());
        n.events.insert(n.events.end(), events.begin(), events.end());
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
