#pragma once
// Copies subtrees of objects: templates into the world, or live objects (the lift ride copies
// the character's model). Components are made fresh by their registered type and get their
// registered fields copied; references that point inside the copied subtrees are pointed at
// the copies, references to anything else are kept. No callbacks run here: the World shows
// the copies once they are in place.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {

class GameObject;
class Component;
class World;

class ObjectCopier final : public RefRemap {
public:
    // Copies into `world` as live objects, or, with no world, as template objects (a template
    // that nests another one).
    explicit ObjectCopier(World* world) : world_(world) {}

    // One copy per source, all sharing one reference map (a scene's roots refer to each other).
    std::vector<std::unique_ptr<GameObject>> Copy(const std::vector<const GameObject*>& sources);

    // Copies the contents of `source` (components, children, tag, layer, placement) onto an
    // existing template object that stands for it; references to `source` point at `target`.
    void CopyInto(const GameObject& source, GameObject& target);

    GameObject* Map(GameObject* source) const override;
    Component* Map(Component* source) const override;

private:
    std::unique_ptr<GameObject> CloneTree(const GameObject& source, GameObject* parent);
    void CloneContents(const GameObject& source, GameObject& copy);
    void RemapAll();

    World* world_;
    std::unordered_map<const GameObject*, GameObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

}  // namespace engine
