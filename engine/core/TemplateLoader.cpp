/*
 * Turns JSON into a tree of template objects, stopping at the first error with a message that says
 * where it is. FromText parses and hands over to FromJson, which creates the root and lets
 * ReadObject recurse: nested template first, then the object's own members, its components and its
 * children. One LoadContext travels along, holding the current place for messages and the fixes
 * that fields put off. Those fixes run once the tree is complete, and the tree is returned only if
 * they succeed.
 */
#include "engine/core/TemplateLoader.h"

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectCopier.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

// State of one load, handed to the field readers through the TemplateContext interface. The
// reading functions keep the path and names current, since Where builds its text from whatever
// they hold at that moment.
class LoadContext final : public TemplateContext {
public:
    LoadContext(std::string file, Resources& resources) : file_(std::move(file)), resources_(resources) {}

    GameObject* root = nullptr;
    std::string objectPath;
    std::string componentName;
    std::string fieldName;
    std::vector<std::function<Status()>> deferred;

    GameObject* ResolvePath(const std::string& path) override {
        if (path == ".") return root;
        return root->Find(path);
    }
    Expected<const GameObject*> LoadTemplate(const std::string& path) override { return resources_.LoadTemplate(path); }
    void Defer(std::function<Status()> fix) override { deferred.push_back(std::move(fix)); }
    // For field "speed" of component "Animator" on object "Model/Arm" in a.json this gives:
    // a.json: object "Model/Arm": component "Animator": field "speed". Empty component and field
    // names are left out.
    std::string Where() const override {
        std::string w = file_ + ": object \"" + objectPath + "\"";
        if (!componentName.empty()) w += ": component \"" + componentName + "\"";
        if (!fieldName.empty()) w += ": field \"" + fieldName + "\"";
        return w;
    }
    Status Fail(const std::string& what) {
        return Error{Where() + " " + what};
    }

private:
    std::string file_;
    Resources& resources_;
};

// A missing member succeeds and leaves `out` as it was, so the caller's starting value serves as
// the default.
Status ReadVec3(const nlohmann::json& j, const char* member, glm::vec3& out, LoadContext& ctx) {
    if (!j.contains(member)) return Ok();
    const auto& v = j[member];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        return ctx.Fail(std::string("member \"") + member + "\" must be an array of 3 numbers");
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return Ok();
}

// On an object made from a nested template, a component entry whose type that template
// already put on the object sets fields of that component (an enemy of a level map takes its
// kind's template and overrides speeds and patrol); otherwise the entry adds a component.
Status ReadComponent(GameObject& object, const nlohmann::json& j, LoadContext& ctx, bool fromNestedTemplate) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        return ctx.Fail("has a component without a \"type\" string");
    const std::string typeName = j["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Get().Find(typeName);
    if (!type) return ctx.Fail("has a component of unknown type \"" + typeName + "\"");
    Component* existing = nullptr;
    // Takes the first component of that type. Components added by earlier entries are searched
    // too, so on such an object two entries of one type set the same component.
    if (fromNestedTemplate)
        for (size_t i = 0; i < object.componentCount() && !existing; ++i)
            if (object.component(i)->type() == type) existing = object.component(i);
    // Held here until its fields have been read: on an early error return it is freed without
    // having joined the object.
    std::unique_ptr<Component> created = existing ? nullptr : type->create();
    Component* component = existing ? existing : created.get();
    ctx.componentName = typeName;
    // nlohmann::json keeps object members sorted by key, so the fields are read in alphabetical
    // order, not in the order of the text.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type") continue;
        if (it.key() == "enabled") {
            if (!it->is_boolean()) return ctx.Fail("member \"enabled\" must be true or false");
            component->SetEnabled(it->get<bool>());
            continue;
        }
        const FieldInfo* field = type->FindField(it.key());
        if (!field) return ctx.Fail("has no field \"" + it.key() + "\"");
        // Set before the read, so that a message built inside it names the field.
        ctx.fieldName = it.key();
        Status s = field->read(*component, *it, ctx);
        if (!s) return s;
        ctx.fieldName.clear();
    }
    ctx.componentName.clear();
    if (created) object.AddComponent(std::move(created));
    return Ok();
}

const char* const kObjectMembers[] = {"name",  "template", "active",     "layer",   "tag",
                                      "position", "rotation", "scale", "components", "children"};

// {"name": "SoundManager", "template": "SoundManager"}: the object starts as a copy of that
// template (its components and children), and the members given here are added on top.
Status ReadNestedTemplate(GameObject& object, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.contains("template")) return Ok();
    if (!j["template"].is_string()) return ctx.Fail("member \"template\" must be a string");
    const std::string path = j["template"].get<std::string>();
    auto nested = ctx.LoadTemplate(path);
    if (!nested) return ctx.Fail("template \"" + path + "\": " + nested.error());
    ObjectCopier(nullptr).CopyInto(**nested, object);
    return Ok();
}

Status ReadObject(GameObject& object, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("must be a JSON object");
    // Checked before anything is applied, so a misspelt member such as "postion" stops the load
    // instead of being ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* m : kObjectMembers) known = known || it.key() == m;
        if (!known) return ctx.Fail("has an unknown member \"" + it.key() + "\"");
    }
    // Comes before the other members, which then overwrite what the template set.
    if (Status s = ReadNestedTemplate(object, j, ctx); !s) return s;
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) return ctx.Fail("member \"active\" must be true or false");
        object.SetActive(j["active"].get<bool>());
    }
    if (j.contains("layer")) {
        if (!j["layer"].is_number_integer() || j["layer"].get<int>() < 0 || j["layer"].get<int>() > 31)
            return ctx.Fail("member \"layer\" must be an integer 0..31");
        object.SetLayer(j["layer"].get<int>());
    }
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) return ctx.Fail("member \"tag\" must be a string");
        object.SetTag(j["tag"].get<std::string>());
    }
    // Members not given keep what the object has (the defaults, or a nested template's).
    glm::vec3 position = object.transform().localPosition(), rotation(0.0f), scale = object.transform().localScale();
    // Unlike the other two, rotation starts at zero rather than at the object's value. It is
    // therefore applied only when given, or a nested template's rotation would be lost.
    if (Status s = ReadVec3(j, "position", position, ctx); !s) return s;
    if (Status s = ReadVec3(j, "rotation", rotation, ctx); !s) return s;
    if (Status s = ReadVec3(j, "scale", scale, ctx); !s) return s;
    object.transform().SetLocalPosition(position);
    if (j.contains("rotation")) object.transform().SetLocalEulerAngles(rotation);
    object.transform().SetLocalScale(scale);

    // Children first, so that component references to them resolve by path; components
    // reading refs defer anyway, but the order keeps errors in reading order.
    if (j.contains("components")) {
        if (!j["components"].is_array()) return ctx.Fail("member \"components\" must be an array");
        for (const auto& c : j["components"])
            if (Status s = ReadComponent(object, c, ctx, j.contains("template")); !s) return s;
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) return ctx.Fail("member \"children\" must be an array");
        // The recursion changes the shared path, so it is put back after the last child. The
        // root's "." is not used as a prefix: its child "Model" gets the path "Model", and that
        // one's child "Arm" gets "Model/Arm".
        const std::string parentPath = ctx.objectPath;
        for (const auto& c : j["children"]) {
            if (!c.is_object() || !c.contains("name") || !c["name"].is_string())
                return ctx.Fail("has a child without a \"name\" string");
            GameObject& child = TemplateLoader::AddTemplateChild(object, c["name"].get<std::string>());
            ctx.objectPath = (&object == ctx.root ? "" : parentPath + "/") + child.name();
            if (Status s = ReadObject(child, c, ctx); !s) return s;
        }
        ctx.objectPath = parentPath;
    }
    return Ok();
}

}  // namespace

// Null and true make this a template that belongs to no World; World::CreateObject passes itself
// and false.
std::unique_ptr<GameObject> TemplateLoader::NewTemplateObject(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name), nullptr, true));
}

// The returned reference stays good when the parent gains more children, because a growing vector
// moves the owning pointers and not the objects.
GameObject& TemplateLoader::AddTemplateChild(GameObject& parent, std::string name) {
    auto child = NewTemplateObject(std::move(name));
    GameObject& ref = *child;
    child->parent_ = &parent;
    parent.children_.push_back(std::move(child));
    return ref;
}

// The parser is told not to throw, so bad text comes back as a discarded value and becomes an
// Error.
Expected<std::unique_ptr<GameObject>> TemplateLoader::FromText(std::string_view text, std::string_view fileName,
                                                               Resources& resources) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return Error{std::string(fileName) + ": not valid JSON"};
    return FromJson(j, fileName, resources);
}

Expected<std::unique_ptr<GameObject>> TemplateLoader::FromJson(const nlohmann::json& j, std::string_view fileName,
                                                               Resources& resources) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
        return Error{std::string(fileName) + ": the root must be an object with a \"name\" string"};
    auto root = NewTemplateObject(j["name"].get<std::string>());
    LoadContext ctx{std::string(fileName), resources};
    ctx.root = root.get();
    ctx.objectPath = ".";
    if (Status s = ReadObject(*root, j, ctx); !s) return Error{s.error()};
    // The whole tree exists by now, so a reference may point at an object that was read later. The
    // path is "." again and the names are empty, so a fix that wants its place in a message must
    // have taken Where() beforehand. A fix must not call Defer, which would grow the list under
    // this loop.
    for (auto& fix : ctx.deferred)
        if (Status s = fix(); !s) return Error{s.error()};
    return root;
}

}  // namespace engine
