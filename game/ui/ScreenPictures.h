#pragma once
// What the screens do with their picture tables and optional parts: an entry read without
// ever reading past the table, a part shown or hidden when the template has it, and a
// picture put in only when there is one.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace game {

// The entry at `index`, or an empty name outside the table (a damaged save, a short table).
inline const std::string& Entry(const std::vector<std::string>& table, int index) {
    static const std::string none;
    return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<size_t>(index)] : none;
}

inline void ShowIf(const engine::ObjectRef& ref, bool shown) {
    if (engine::GameObject* o = ref.get()) o->SetActive(shown);
}

// Puts `sprite` into `image` (at its own size, unless told not to); an empty name changes nothing.
inline void SetPicture(engine::Image* image, const std::string& sprite, bool nativeSize = true) {
    if (!image || sprite.empty()) return;
    image->sprite = sprite;
    if (nativeSize) image->SetNativeSize();
}

}  // namespace game
