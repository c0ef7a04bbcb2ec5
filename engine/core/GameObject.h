#pragma once
// A node of the scene: a name, an active flag, a layer, a tag, a transform, ordered children
// and components. Parents own their children; everything else refers to objects through
// ObjectRef. Objects are created by the World (live) or by the template loader (templates,
// which never receive callbacks and are copied with World::Instantiate).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class World;

class GameObject {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    // Renaming to the name it has, or into the room the old name had, allocates nothing (the
    // pools rename what they hand out on every shot).
    void SetName(std::string_view name) {
        if (name_ != name) name_.assign(name);
    }
    // Room for names up to `length` letters, for a pooled copy renamed in play.
    void ReserveName(size_t length) { name_.reserve(length); }
    const std::string& tag() const { return tag_; }
    // Layer and tag changes tell the transform's watcher (the physics files colliders by them).
    void SetTag(std::string tag) {
        tag_ = std::move(tag);
        transform_.Touch();
    }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer_ == layer) return;
        layer_ = layer;
        transform_.Touch();
    }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Handle handle() const { return handle_; }

    // Activation. Showing an object runs the creation (first time only) and show callbacks of
    // its components and of its descendants that become active, inside this call.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    bool isTemplate() const { return isTemplate_; }
    bool isDestroyed() const { return pendingDestroy_; }
    World* world() const { return world_; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t index) const { return children_[index].get(); }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    // Moves this object under `newParent` (nullptr: a root of its world). With keepWorld the
    // world placement stays the same, otherwise the local values do.
    void SetParent(GameObject* newParent, bool keepWorld = true);
    bool IsChildOf(const GameObject& ancestor) const;  // true for itself too

    // A direct child by name, or a path of names "a/b/c" from this object.
    GameObject* Find(std::string_view path) const;
    // The first descendant (depth first, in child order) with this name.
    GameObject* FindInDescendants(std::string_view name) const;

    // Components.
    size_t componentCount() const { return components_.size(); }
    Component* component(size_t index) const { return components_[index].get(); }
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // This object first, then its descendants depth first; hidden ones only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& c : children_)
            if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
        GetComponents<T>(out);
        for (auto& c : children_) c->GetComponentsInChildren<T>(out, includeInactive);
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Calls the bindable method `method` (registered with the component's type) on every
    // component of this object that has it. Returns how many were called.
    int SendMessage(std::string_view method);
    int SendMessage(std::string_view method, const struct MethodArg& arg);

private:
    friend class World;
    friend class TemplateLoader;
    friend class ObjectCopier;
    GameObject(std::string name, World* world, bool isTemplate);

    Component& Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy();
    void CollectHierarchyChange(bool nowActive, std::vector<GameObject*>& changed);

    // What a frame reads of a crowd's objects comes first and together (the world, the parent
    // chain that world positions walk, the flags, the transform, the components); the names
    // and the rest follow.
    World* world_ = nullptr;
    GameObject* parent_ = nullptr;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool pendingDestroy_ = false;
    bool survivesSceneLoad_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    Handle handle_;
    std::string name_;
    std::string tag_ = "Untagged";
};

}  // namespace engine
