#pragma once
// Generation-checked handles. Every game object and component gets a slot in a process-wide
// table; a handle names the slot and the generation it was issued for, so a handle to a
// destroyed object resolves to nothing instead of to freed memory or to a newer tenant.
#include <cstdint>
#include <vector>

namespace engine {

struct Handle {
    uint32_t index = 0;  // 0 is "none"
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return index != 0; }
};

template <class T>
class HandleTable {
public:
    static Handle Issue(T* target) {
        auto& t = table();
        uint32_t index;
        if (!t.free.empty()) {
            index = t.free.back();
            t.free.pop_back();
        } else {
            index = static_cast<uint32_t>(t.slots.size());
            t.slots.push_back({});
        }
        t.slots[index].target = target;
        return {index, t.slots[index].generation};
    }
    static void Revoke(Handle h) {
        auto& t = table();
        if (!h || h.index >= t.slots.size() || t.slots[h.index].generation != h.generation) return;
        t.slots[h.index].target = nullptr;
        ++t.slots[h.index].generation;
        t.free.push_back(h.index);
    }
    static T* Resolve(Handle h) {
        auto& t = table();
        if (!h || h.index >= t.slots.size()) return nullptr;
        const Slot& s = t.slots[h.index];
        return s.generation == h.generation ? s.target : nullptr;
    }

private:
    struct Slot {
        T* target = nullptr;
        uint32_t generation = 1;
    };
    struct Table {
        Table() { slots.push_back({}); }  // slot 0 stays "none"
        std::vector<Slot> slots;
        std::vector<uint32_t> free;
    };
    static Table& table() {
        static Table t;
        return t;
    }
};

}  // namespace engine
