#pragma once
// One of the level manager's pools: deactivated objects filed under their name, handed out
// oldest first. A Put is only a deactivation (the object keeps its parent and place), so the
// pools cost nothing but a list entry; the lists keep their storage once grown, so steady play
// allocates nothing.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace game {

class KeyedPool {
public:
    // The oldest pooled object under `key`, taken out of its list; nullptr when the key has no
    // list or its list is empty. Objects destroyed while pooled (an enemy pooled under a mini
    // level that was torn down) are dropped on the way.
    engine::GameObject* Take(std::string_view key);
    // Files `object` under its current name (the list is made on first use), then deactivates it.
    engine::GameObject& Put(engine::GameObject& object);

    size_t Count(std::string_view key) const;
    bool HasList(std::string_view key) const { return lists_.find(key) != lists_.end(); }

private:
    // A queue on a vector: taken from `head`, appended at the back, compacted when half spent.
    struct List {
        std::vector<engine::ObjectRef> items;
        size_t head = 0;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, List, Hash, std::equal_to<>> lists_;
};

}  // namespace game
