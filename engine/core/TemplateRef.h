#pragma once
// A field that names another template ("Common/RayLine"); resolved through Resources when the
// template holding it is loaded.
#include <string>

namespace engine {

class GameObject;

struct TemplateRef {
    std::string path;
    const GameObject* target = nullptr;

    const GameObject* get() const { return target; }
    explicit operator bool() const { return target != nullptr; }
    bool operator==(const TemplateRef& o) const { return target == o.target && path == o.path; }
};

}  // namespace engine
