#pragma once
// A part of an object found by its path once and then kept as a handle: asked again of the same
// object it answers without a lookup; asked of another object (the field it came from now
// points elsewhere) it finds the part anew. For parts touched every frame (a bar, an arrow's
// picture, a boss's face).
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class ChildRef {
public:
    GameObject* Get(GameObject* parent, std::string_view path) {
        if (!resolved_ || !(parent_ == parent)) {
            parent_ = parent;
            child_ = parent ? parent->Find(path) : nullptr;
            resolved_ = true;
        }
        return child_.get();
    }

private:
    ObjectRef parent_;
    ObjectRef child_;
    bool resolved_ = false;
};

}  // namespace engine
