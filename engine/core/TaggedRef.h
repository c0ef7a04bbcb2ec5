#pragma once
// The first shown object with a tag (the main camera), found once and kept while it lives and
// is shown; when it goes (a scene load replaces it) the next ask finds the new one.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class TaggedRef {
public:
    GameObject* Get(const World& world, std::string_view tag) {
        GameObject* o = object_.get();
        if (!o || !o->activeInHierarchy() || o->tag() != tag) {
            o = world.FindWithTag(tag);
            object_ = o;
        }
        return o;
    }

private:
    ObjectRef object_;
};

}  // namespace engine
