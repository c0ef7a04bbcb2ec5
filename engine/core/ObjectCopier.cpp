/*
 * Copying runs in two passes. CloneTree and CloneContents first build the objects with their
 * components and children and record source-to-copy pairs in two maps; RemapAll then rewrites the
 * references in the new components through Map. The second pass waits until the last source is
 * cloned, because a reference can point at a sibling or a later source that has no copy yet.
 */
#include "engine/core/ObjectCopier.h"

#include <cassert>
#include <cstdio>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

std::unique_ptr<GameObject> ObjectCopier::CloneTree(const GameObject& source, GameObject* parent) {
    std::unique_ptr<GameObject> copy(new GameObject(source.name_, world_, world_ == nullptr));
    copy->parent_ = parent;
    CloneContents(source, *copy);
    return copy;
}

// Name and parent are not touched, so in CopyInto the target keeps its own; components and
// children are appended to what it already holds.
void ObjectCopier::CloneContents(const GameObject& source, GameObject& copy) {
    copy.tag_ = source.tag_;
    copy.layer_ = source.layer_;
    copy.activeSelf_ = source.activeSelf_;
    copy.transform_.CopyLocalFrom(source.transform_);
    objects_[&source] = &copy;

    auto& registry = ComponentRegistry::Get();
    for (auto& c : source.components_) {
        const ComponentType* type = registry.Find(typeid(*c));
        if (!type) {
            // Only registered components can be copied; an unregistered one is a programming error.
            std::fprintf(stderr, "object \"%s\": a component of an unregistered type was not copied\n",
                         source.name_.c_str());
            assert(false);
            continue;
        }
        std::unique_ptr<Component> made = type->create();
        // A copied reference still names the source's target at this point; RemapAll redirects it
        // later.
        for (auto& f : type->fields) f.copy(*made, *c);
        made->enabled_ = c->enabled_;
        made->owner_ = &copy;
        components_[c.get()] = made.get();
        copy.components_.push_back(std::move(made));
    }
    for (auto& child : source.children_) copy.children_.push_back(CloneTree(*child, &copy));
}

void ObjectCopier::CopyInto(const GameObject& source, GameObject& target) {
    CloneContents(source, target);
    RemapAll();
}

void ObjectCopier::RemapAll() {
    auto& registry = ComponentRegistry::Get();
    for (auto& [src, dst] : components_) {
        const ComponentType* type = registry.Find(typeid(*dst));
        // Find needs no null check here, as CloneContents skips components of unregistered types.
        for (auto& f : type->fields) f.remap(*dst, *this);
    }
}

std::vector<std::unique_ptr<GameObject>> ObjectCopier::Copy(const std::vector<const GameObject*>& sources) {
    std::vector<std::unique_ptr<GameObject>> copies;
    copies.reserve(sources.size());
    for (const GameObject* s : sources) copies.push_back(CloneTree(*s, nullptr));
    RemapAll();
    return copies;
}

GameObject* ObjectCopier::Map(GameObject* source) const {
    if (!source) return nullptr;
    auto it = objects_.find(source);
    return it == objects_.end() ? source : it->second;
}

Component* ObjectCopier::Map(Component* source) const {
    if (!source) return nullptr;
    auto it = components_.find(source);
    return it == components_.end() ? source : it->second;
}

}  // namespace engine
