/*
 * Keeps one table of component types, reachable by registered name and by C++ type, and makes
 * calls by name through it. Registration adds a type and then fills in its fields, methods and
 * needs through the returned reference; later lookups hand out const pointers to the same entry.
 * Invoke goes from the component to its type, then to the method, whose stored call converts the
 * argument with the ArgAs functions.
 */
#include "engine/core/ComponentRegistry.h"

#include <cassert>
#include <cstdio>

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
    // Built on the first call, so registrations that run during static initialisation find it
    // ready whichever source file comes first.
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Add(std::string name, std::type_index type,
                                      std::function<std::unique_ptr<Component>()> create) {
    auto it = byName_.find(name);
    if (it != byName_.end()) {
        // Two types under one name would make templates ambiguous: a programming error.
        std::fprintf(stderr, "component type \"%s\" registered twice\n", name.c_str());
        assert(false);
        return *it->second;
    }
    auto owned = std::make_unique<ComponentType>();
    owned->name = name;
    owned->type = type;
    owned->create = std::move(create);
    // The entry lives on the heap and only its owning pointer moves into the map, so this
    // reference and the pointer in byType_ stay valid as the maps grow.
    ComponentType& ref = *owned;
    byType_[type] = &ref;
    byName_.emplace(std::move(name), std::move(owned));
    return ref;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

bool ComponentRegistry::Invoke(Component& component, std::string_view method, const MethodArg& arg) const {
    // typeid on the reference gives the object's most derived type, so a type derived from a
    // registered one needs its own registration.
    const ComponentType* type = Find(typeid(component));
    if (!type) return false;
    const MethodInfo* m = type->FindMethod(method);
    if (!m) return false;
    m->call(component, arg);
    return true;
}

const FieldInfo* ComponentType::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    // A found entry is a pointer into the vector, good only until another field is added.
    return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

void RequireReferenceField(const ComponentType& type, std::string_view field) {
    const FieldInfo* f = type.FindField(field);
    // Field sets `targets` only for types that can hold references, so its presence is the test.
    if (f && f->targets) return;
    // The content check would look for nothing: a programming error of the registration.
    std::fprintf(stderr, "component type \"%s\" declares needs on \"%.*s\", %s\n", type.name.c_str(),
                 static_cast<int>(field.size()), field.data(),
                 f ? "a field that holds no reference" : "a field it has not registered");
    assert(false);
}

int ArgAsInt(const MethodArg& a) {
    switch (a.kind) {
        case MethodArg::Kind::Int: return a.i;
        // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
        case MethodArg::Kind::Float: return static_cast<int>(a.f);
        case MethodArg::Kind::Bool: return a.b ? 1 : 0;
        default: return 0;
    }
}

float ArgAsFloat(const MethodArg& a) {
    switch (a.kind) {
        case MethodArg::Kind::Int: return static_cast<float>(a.i);
        case MethodArg::Kind::Float: return a.f;
        case MethodArg::Kind::Bool: return a.b ? 1.0f : 0.0f;
        default: return 0.0f;
    }
}

bool ArgAsBool(const MethodArg& a) {
    switch (a.kind) {
        case MethodArg::Kind::Int: return a.i != 0;
        // Any nonzero value counts, so 0.5 is true here although ArgAsInt makes it 0.
        case MethodArg::Kind::Float: return a.f != 0;
        case MethodArg::Kind::Bool: return a.b;
        default: return false;
    }
}

// Returns a reference into the argument without converting numbers to text, so it must not outlive
// `a`.
const std::string& ArgAsString(const MethodArg& a) { return a.s; }

}  // namespace engine
