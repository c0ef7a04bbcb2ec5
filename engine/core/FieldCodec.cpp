/*
 * Turns the JSON of reference fields into pointers. Each reader checks the shape and resets the
 * field at once. An object or component reference then queues its lookup with ctx.Defer, because
 * the object it names may not exist yet, while a template reference is loaded on the spot.
 * Failures come back as a Status whose text begins with ctx.Where().
 */
#include "engine/core/FieldCodec.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

Status FieldError(TemplateContext& ctx, const std::string& what) { return Error{ctx.Where() + " " + what}; }

namespace {
// Accepts null (no reference) or {"ref": "path"}; returns the path, or empty for null.
Expected<std::string> RefPath(const nlohmann::json& j, TemplateContext& ctx, const char* shape) {
    // An empty path means "no reference" to both callers, so an empty "ref" string has to be
    // rejected below rather than pass for null.
    if (j.is_null()) return std::string();
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
        return Error{FieldError(ctx, std::string("must be null or ") + shape).error()};
    std::string path = j["ref"].get<std::string>();
    if (path.empty()) return Error{FieldError(ctx, "has an empty \"ref\"").error()};
    return path;
}
}  // namespace

Status FieldCodec<ObjectRef>::Read(ObjectRef& out, const nlohmann::json& j, TemplateContext& ctx) {
    auto path = RefPath(j, ctx, "{\"ref\": \"path/of/object\"}");
    if (!path) return Error{path.error()};
    out = nullptr;
    if (path->empty()) return Ok();
    // The deferred fix writes through this raw address, so the field must stay where it is until
    // the fix has run. The vector codec keeps to this by resizing before it reads any element.
    ObjectRef* target = &out;
    // Taken as text now, since the context may be describing another field by the time the fix
    // runs.
    std::string where = ctx.Where();
    ctx.Defer([target, p = *path, where, &ctx]() -> Status {
        GameObject* o = ctx.ResolvePath(p);
        if (!o) return Error{where + " refers to \"" + p + "\", which is not an object of this template"};
        *target = o;
        return Ok();
    });
    return Ok();
}

Status FieldCodec<AnyComponentRef>::Read(AnyComponentRef& out, const nlohmann::json& j, TemplateContext& ctx,
                                         std::function<Component*(GameObject&)> pick) {
    auto path = RefPath(j, ctx, "{\"ref\": \"path/of/object\"}");
    if (!path) return Error{path.error()};
    out = nullptr;
    if (path->empty()) return Ok();
    AnyComponentRef* target = &out;
    std::string where = ctx.Where();
    ctx.Defer([target, p = *path, where, pick = std::move(pick), &ctx]() -> Status {
        GameObject* o = ctx.ResolvePath(p);
        if (!o) return Error{where + " refers to \"" + p + "\", which is not an object of this template"};
        // Null here means the object exists but lacks the wanted type; for ComponentRef<T>, pick
        // is GetComponent<T>.
        Component* c = pick(*o);
        if (!c) return Error{where + " refers to \"" + p + "\", which has no component of the field's type"};
        *target = c;
        return Ok();
    });
    return Ok();
}

Status FieldCodec<TemplateRef>::Read(TemplateRef& out, const nlohmann::json& j, TemplateContext& ctx) {
    out = {};
    if (j.is_null()) return Ok();
    if (!j.is_object() || !j.contains("template") || !j["template"].is_string())
        return FieldError(ctx, "must be null or {\"template\": \"resource/path\"}");
    out.path = j["template"].get<std::string>();
    auto loaded = ctx.LoadTemplate(out.path);
    if (!loaded) return Error{ctx.Where() + " template \"" + out.path + "\": " + loaded.error()};
    out.target = *loaded;
    return Ok();
}

}  // namespace engine
