#pragma once
// Numbers on the screens, written without building a string each frame.
#include <charconv>
#include <string_view>

#include "engine/ui/Text.h"

namespace game {

inline void SetNumberText(engine::Text* text, long long value) {
    if (!text) return;
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    text->SetText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

}  // namespace game
