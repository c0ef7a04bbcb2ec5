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
        if (list.head == list.items.size()) {
            list.items.clear();
            list.head = 0;
        }
        if (object && !object->isDestroyed()) return object;
    }
    return nullptr;
}

engine::GameObject& KeyedPool::Put(engine::GameObject& object) {
    List& list = lists_[object.name()];
    if (list.head > 0 && list.head * 2 >= list.items.size()) {
        list.items.erase(list.items.begin(), list.items.begin() + static_cast<std::ptrdiff_t>(list.head));
        list.head = 0;
    }
    list.items.emplace_back(&object);
    object.SetActive(false);
    return object;
}

size_t KeyedPool::Count(std::string_view key) const {
    auto it = lists_.find(key);
    return it == lists_.end() ? 0 : it->second.items.size() - it->second.head;
}

}  // namespace game
