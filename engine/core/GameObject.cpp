/*
 * Keeps the object tree, the cached activeInHierarchy_ flags and the component list in step.
 * Activation and reparenting work out whether the object should now be shown, and call
 * World::ApplyActivation only when that differs from the cached flag. Children are owned by their
 * parent's list and roots by the world's, so a move between parents carries the owning pointer
 * from one list to the other. Templates skip activation altogether.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/NameLookups.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name, World* world, bool isTemplate)
    : world_(world), isTemplate_(isTemplate), transform_(*this), name_(std::move(name)) {
    handle_ = HandleTable<GameObject>::Issue(this);
}

GameObject::~GameObject() {
    // Revoked before the teardown, so the destructors of components and children already run with
    // this handle withdrawn.
    HandleTable<GameObject>::Revoke(handle_);
    // Components go before children, so a component's destructor may still look at them.
    components_.clear();
    children_.clear();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A template, or an object without a world, only stores its own flag.
    if (isTemplate_ || !world_) return;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    const bool now = active && parentActive;
    // Switching an object on under a hidden parent ends here: now is false and so is the cached
    // flag. The stored activeSelf_ takes effect when the parent is shown.
    if (now == activeInHierarchy_) return;
    world_->ApplyActivation(*this, now);
}

void GameObject::CollectHierarchyChange(bool nowActive, std::vector<GameObject*>& changed) {
    // Pre-order: a parent is shown before its children, as in the hierarchy.
    if (activeInHierarchy_ == nowActive) return;
    // An object that is itself switched off stays hidden when its parent is shown, and returning
    // here leaves out its whole subtree.
    if (nowActive && !activeSelf_) return;
    activeInHierarchy_ = nowActive;
    changed.push_back(this);
    for (auto& c : children_) c->CollectHierarchyChange(nowActive, changed);
}

void GameObject::UpdateActiveInHierarchy() {
    if (isTemplate_ || !world_) return;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    const bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;
    world_->ApplyActivation(*this, now);
}

int GameObject::siblingIndex() const {
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return static_cast<int>(i);
    } else if (world_) {
        for (size_t i = 0; i < world_->roots_.size(); ++i)
            if (world_->roots_[i].get() == this) return static_cast<int>(i);
    }
    // Also the answer for an object that is in no list, such as a template's root.
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    const int from = siblingIndex();
    // The index is the final position, and out-of-range values go to the nearest end. In A B C D,
    // moving A to 2 erases it first, leaving B C D, then inserts it to give B C A D.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == index) return;
    auto owned = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(owned));
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // Moving an object under itself or its own descendant would make a cycle of owners.
    assert(!newParent || !newParent->IsChildOf(*this));
    assert(!newParent || newParent->isTemplate_ == isTemplate_);
    // Read before parent_ changes, because world values depend on the parent chain.
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    const glm::vec3 worldScale = transform_.lossyScale();

    // Holds the object between the two lists; erasing its entry without taking the pointer out
    // first would destroy it in the middle of this call.
    std::unique_ptr<GameObject> owned;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
        owned = std::move(*it);
        siblings.erase(it);
    } else {
        assert(world_ && "a template root has no parent to leave");
        owned = world_->DetachRoot(*this);
    }
    parent_ = newParent;
    if (world_) ++world_->hierarchyChanges_;
    if (newParent) {
        newParent->children_.push_back(std::move(owned));
    } else {
        assert(world_ && "a template object cannot become a root of a world");
        world_->roots_.push_back(std::move(owned));
    }
    if (keepWorld) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        const glm::vec3 parentScale = newParent ? newParent->transform_.lossyScale() : glm::vec3(1.0f);
        // Divided per axis: a world scale of 6 under a parent of scale 2 gives a local scale of 3.
        transform_.SetLocalScale(worldScale / parentScale);
    }
    transform_.Touch();  // a new parent moves it (keepWorld or not) and its watcher must know
    // Done last, so callbacks started by the change find the object in its new list and place.
    UpdateActiveInHierarchy();
}

GameObject* GameObject::Find(std::string_view path) const {
    CountNameLookup();
    const GameObject* at = this;
    // Each turn takes one name and steps to the first child that bears it, so "a/b" goes to child
    // a, then to its child b. A missing name makes at null and ends the search.
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // Still being at this means the path was empty, which counts as not found.
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

GameObject* GameObject::FindInDescendants(std::string_view name) const {
    // Each child's whole subtree is searched before the next sibling, so a deep match under the
    // first child wins over a direct child further along.
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (auto* found = c->FindInDescendants(name)) return found;
    }
    return nullptr;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    // On a hidden object nothing runs here, and created_ is left alone for a later activation to
    // deal with.
    if (world_ && activeInHierarchy_) {
        c.created_ = true;
        c.OnCreate();
        // Checked again because OnCreate may have hidden the object, or disabled or destroyed the
        // component.
        if (c.enabled_ && activeInHierarchy_ && !c.pendingDestroy_) world_->ShowComponent(c);
    }
    return c;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

int GameObject::SendMessage(std::string_view method) { return SendMessage(method, MethodArg{}); }

int GameObject::SendMessage(std::string_view method, const MethodArg& arg) {
    int called = 0;
    auto& registry = ComponentRegistry::Get();
    // Walks by index and rereads the size, since a called method may add components and reallocate
    // the list; those added are visited too.
    for (size_t i = 0; i < components_.size(); ++i)
        if (registry.Invoke(*components_[i], method, arg)) ++called;
    return called;
}

}  // namespace engine
