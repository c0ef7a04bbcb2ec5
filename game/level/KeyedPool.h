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

namespace engine {
class GameObject;
}

namespace game {

class KeyedPool {
public:
    // The oldest pooled object under `key`, taken out of its list. When the list is empty (or
    // there is none), one of the fresh copies made ahead for the key by WarmUp, if any is left;
    // else nullptr. Objects destroyed while pooled (an enemy pooled under a mini level that was
    // torn down) are dropped on the way.
    engine::GameObject* Take(std::string_view key);
    // Files `object` under its current name (the list is made on first use), then deactivates it.
    engine::GameObject& Put(engine::GameObject& object);

    // Makes objects with `make` until the warm-ups have made `count` for `key`, each shown once
    // (its parts are created) and hidden. They wait apart from the key's list, under their own
    // names, to stand in for the new copies a Get would make on finding the list empty, so that
    // as many as `count` can be out at once in play without a copy; the list keeps room for
    // them all. Later warm-ups of the key make only what a larger count adds.
    template <class Make>
    void WarmUp(std::string_view key, size_t count, Make&& make) {
        List& list = ListFor(key);
        list.fresh.reserve(count);
        for (; list.warmedUp < count; ++list.warmedUp) {
            engine::GameObject* object = make();
            if (!object) break;
            KeepFresh(list, *object);
        }
        MakeRoom(list);
    }

    size_t Count(std::string_view key) const;
    // Fresh copies made ahead for `key` and not handed out yet.
    size_t FreshCount(std::string_view key) const;
    bool HasList(std::string_view key) const {
        auto it = lists_.find(key);
        return it != lists_.end() && it->second.opened;
    }

private:
    // A queue on a vector: taken from `head`, appended at the back, compacted when half spent.
    struct List {
        std::vector<engine::ObjectRef> items;
        size_t head = 0;
        bool opened = false;                   // something has been put under the key
        std::vector<engine::ObjectRef> fresh;  // made ahead by warm-ups, handed out from freshHead
        size_t freshHead = 0;
        size_t warmedUp = 0;                   // objects the warm-ups made for the key
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    List& ListFor(std::string_view key);
    static void KeepFresh(List& list, engine::GameObject& object);
    static void MakeRoom(List& list);

    std::unordered_map<std::string, List, Hash, std::equal_to<>> lists_;
};

}  // namespace game
