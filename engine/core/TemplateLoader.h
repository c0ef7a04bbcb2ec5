#pragma once
// Builds a template tree from its JSON text:
//
//   { "name": "Player", "active": true, "layer": 8, "tag": "Player",
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "MoveController", "speed": 4.5, "model": {"ref": "Model"} } ],
//     "children": [ { "name": "Model" } ] }
//
// Every member but "name" is optional. {"name": "X", "template": "Path"} makes the object a
// copy of another template first; the other members add to it (a component entry of a type
// that template already has sets fields of that component instead of adding a second one). Component members other than "type" are fields of its
// registered type; {"ref": "a/b"} points at an object of the same template by path from its
// root ("." is the root), {"ref": "a/b", "component": "Animator"} at a component there, and
// {"template": "Common/RayLine"} at another template. Errors name the file, the object path,
// the component and the member.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Expected.h"

namespace engine {

class GameObject;
class Resources;

class TemplateLoader {
public:
    static Expected<std::unique_ptr<GameObject>> FromText(std::string_view text, std::string_view fileName,
                                                          Resources& resources);
    static Expected<std::unique_ptr<GameObject>> FromJson(const nlohmann::json& json, std::string_view fileName,
                                                          Resources& resources);
    // An empty template object, for loaders that build trees in code (the level maps).
    static std::unique_ptr<GameObject> NewTemplateObject(std::string name);
    static GameObject& AddTemplateChild(GameObject& parent, std::string name);
};

}  // namespace engine
