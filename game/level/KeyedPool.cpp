/*
 * Stores inactive objects in two queues per key: returned ones in `items`, warmed-up ones in
 * `fresh`. Take tries the first, then the second, and Put files into the first only, so a fresh
 * copy joins the ordinary queue once it is returned. Take does not reactivate what it hands out.
 */
#include "game/level/KeyedPool.h"

#include "engine/core/GameObject.h"

namespace game {

engine::GameObject* KeyedPool::Take(std::string_view key) {
    auto it = lists_.find(key);
    if (it == lists_.end()) return nullptr;
    List& list = it->second;
    while (list.head < list.items.size()) {
        engine::GameObject* object = list.items[list.head].get();
        list.items[list.head] = nullptr;
        ++list.head;
        // Emptying the vector resets the queue but keeps its storage; the object's pointer was
        // copied out beforehand.
        if (list.head == list.items.size()) {
            list.items.clear();
            list.head = 0;
        }
        if (object && !object->isDestroyed()) return object;
    }
    // In the order they were made, as new copies would come.
    while (list.freshHead < list.fresh.size()) {
        engine::GameObject* object = list.fresh[list.freshHead].get();
        list.fresh[list.freshHead++] = nullptr;
        if (object && !object->isDestroyed()) return object;
    }
    return nullptr;
}

engine::GameObject& KeyedPool::Put(engine::GameObject& object) {
    List& list = lists_[object.name()];
    list.opened = true;
    // With 4 entries and 2 spent, the 2 spent ones are erased and the new object becomes the
    // third.
    if (list.head > 0 && list.head * 2 >= list.items.size()) {
        list.items.erase(list.items.begin(), list.items.begin() + static_cast<std::ptrdiff_t>(list.head));
        list.head = 0;
    }
    list.items.emplace_back(&object);
    object.SetActive(false);
    return object;
}

// Counts entries still queued, including objects destroyed while pooled, which FreshCount leaves
// out.
size_t KeyedPool::Count(std::string_view key) const {
    auto it = lists_.find(key);
    return it == lists_.end() ? 0 : it->second.items.size() - it->second.head;
}

size_t KeyedPool::FreshCount(std::string_view key) const {
    auto it = lists_.find(key);
    if (it == lists_.end()) return 0;
    size_t alive = 0;
    const List& list = it->second;
    for (size_t i = list.freshHead; i < list.fresh.size(); ++i)
        if (const engine::GameObject* object = list.fresh[i].get(); object && !object->isDestroyed()) ++alive;
    return alive;
}

// Leaves `opened` false, so a warm-up alone does not make HasList true. The reference stays valid
// when other keys are added, as unordered_map does not move its elements.
KeyedPool::List& KeyedPool::ListFor(std::string_view key) {
    auto it = lists_.find(key);
    if (it == lists_.end()) it = lists_.emplace(std::string(key), List{}).first;
    return it->second;
}

void KeyedPool::KeepFresh(List& list, engine::GameObject& object) {
    object.SetActive(false);
    list.fresh.emplace_back(&object);
}

// With 3 objects, at most 2 wait when one is put back, and an uncompacted queue has fewer spent
// than waiting: 1 + 2 entries, then 4, within the 8 reserved.
void KeyedPool::MakeRoom(List& list) {
    // The queue's longest stretch with this many objects (it is compacted once half of it is
    // spent), so that putting them back in any order never grows it.
    list.items.reserve(2 * (list.warmedUp + 1));
}

}  // namespace game
