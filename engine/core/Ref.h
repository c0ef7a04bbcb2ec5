/*
 * Each reference stores a Handle and looks it up in HandleTable on every get, so the pointer it
 * returns is good only while the target lives. ComponentRef wraps AnyComponentRef and adds the
 * type by a cast.
 */
#pragma once
// Weak references between objects. They are what components keep across frames: a reference
// to a destroyed object or component reads as none.
#include "engine/core/Handle.h"

namespace engine {

class GameObject;
class Component;

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(GameObject* object);
    ObjectRef(GameObject& object) : ObjectRef(&object) {}

    GameObject* get() const { return HandleTable<GameObject>::Resolve(handle_); }
    // Null when the object is gone, so test the reference before using -> or *.
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Compares handles, not live targets: two references to one destroyed object stay equal, and
    // neither equals an empty one.
    bool operator==(const ObjectRef& other) const { return handle_ == other.handle_; }
    // Compares what the handle resolves to now, so a reference to a destroyed object equals
    // nullptr.
    bool operator==(const GameObject* other) const { return get() == other; }
    Handle handle() const { return handle_; }

private:
    Handle handle_;
};

class AnyComponentRef {
public:
    AnyComponentRef() = default;
    AnyComponentRef(const Component* component);

    Component* get() const { return HandleTable<Component>::Resolve(handle_); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const AnyComponentRef& other) const { return handle_ == other.handle_; }
    Handle handle() const { return handle_; }

private:
    Handle handle_;
};

template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(std::nullptr_t) {}
    ComponentRef(T* component) : any_(component) {}
    ComponentRef(T& component) : any_(&component) {}

    T* get() const { return static_cast<T*>(any_.get()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ComponentRef& other) const { return any_ == other.any_; }
    const AnyComponentRef& any() const { return any_; }
    // The cast in get() is unchecked, so whatever is stored through this must be a T.
    AnyComponentRef& any() { return any_; }

private:
    AnyComponentRef any_;
};

}  // namespace engine
