#pragma once
// How a registered field is read from a template, copied and, for references, pointed into a
// copy. One codec per field type; the registry picks it from the member's type.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Expected.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"

namespace engine {

class GameObject;
class Component;
class Resources;

// What a field reader can ask of the template being loaded.
class TemplateContext {
public:
    virtual ~TemplateContext() = default;
    // The object at `path` relative to the template's root ("." is the root itself).
    virtual GameObject* ResolvePath(const std::string& path) = 0;
    // Loads another template by resource path.
    virtual Expected<const GameObject*> LoadTemplate(const std::string& path) = 0;
    // Runs `fix` once the whole tree exists (references need every object to be there).
    virtual void Defer(std::function<Status()> fix) = 0;
    // "file: object "a/b": component "X": field "f"" - the prefix of every error message.
    virtual std::string Where() const = 0;
};

// Maps objects and components of a copied subtree to their copies; anything outside it maps
// to itself.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual GameObject* Map(GameObject* source) const = 0;
    virtual Component* Map(Component* source) const = 0;
};

Status FieldError(TemplateContext& ctx, const std::string& what);

template <class T, class Enable = void>
struct FieldCodec;  // no codec: the member type cannot be a registered field

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, std::string>>> {
    static Status Read(T& out, const nlohmann::json& j, TemplateContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return FieldError(ctx, "must be true or false");
        } else if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) return FieldError(ctx, "must be an integer");
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) return FieldError(ctx, "must be a number");
        } else {
            if (!j.is_string()) return FieldError(ctx, "must be a string");
        }
        out = j.get<T>();
        return Ok();
    }
    static void Remap(T&, const RefRemap&) {}
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static Status Read(T& out, const nlohmann::json& j, TemplateContext& ctx) {
        if (!j.is_number_integer()) return FieldError(ctx, "must be an integer (enumeration value)");
        out = static_cast<T>(j.get<int>());
        return Ok();
    }
    static void Remap(T&, const RefRemap&) {}
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static Status Read(V& out, const nlohmann::json& j, TemplateContext& ctx) {
        if (!j.is_array() || j.size() != N) return FieldError(ctx, "must be an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) return FieldError(ctx, "must be an array of " + std::to_string(N) + " numbers");
            out[i] = j[i].get<float>();
        }
        return Ok();
    }
    static void Remap(V&, const RefRemap&) {}
};

template <>
struct FieldCodec<ObjectRef> {
    static Status Read(ObjectRef& out, const nlohmann::json& j, TemplateContext& ctx);
    static void Remap(ObjectRef& r, const RefRemap& m) { r = m.Map(r.get()); }
};

template <>
struct FieldCodec<AnyComponentRef> {
    // {"ref": "path", "component": "TypeName"}; the type is checked when the tree is complete.
    static Status Read(AnyComponentRef& out, const nlohmann::json& j, TemplateContext& ctx,
                       std::function<Component*(GameObject&)> pick);
    static void Remap(AnyComponentRef& r, const RefRemap& m) { r = m.Map(r.get()); }
};

template <class T>
struct FieldCodec<ComponentRef<T>> {
    static Status Read(ComponentRef<T>& out, const nlohmann::json& j, TemplateContext& ctx) {
        return FieldCodec<AnyComponentRef>::Read(out.any(), j, ctx,
                                                 [](GameObject& o) -> Component* { return o.GetComponent<T>(); });
    }
    static void Remap(ComponentRef<T>& r, const RefRemap& m) { FieldCodec<AnyComponentRef>::Remap(r.any(), m); }
};

template <>
struct FieldCodec<TemplateRef> {
    static Status Read(TemplateRef& out, const nlohmann::json& j, TemplateContext& ctx);
    static void Remap(TemplateRef&, const RefRemap&) {}
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static Status Read(std::vector<T>& out, const nlohmann::json& j, TemplateContext& ctx) {
        if (!j.is_array()) return FieldError(ctx, "must be an array");
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            Status s = FieldCodec<T>::Read(out[i], j[i], ctx);
            if (!s) return Error{s.error() + " (element " + std::to_string(i) + ")"};
        }
        return Ok();
    }
    static void Remap(std::vector<T>& v, const RefRemap& m) {
        for (auto& e : v) FieldCodec<T>::Remap(e, m);
    }
};

}  // namespace engine

