// Any text given as any of the four data tables either parses or fails with a message; it
// never crashes, hangs or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/core/DataTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bool ok = false;
    ok |= game::ParseGunTable(text).ok();
    ok |= game::ParseHeadTable(text).ok();
    ok |= game::ParseBodyTable(text).ok();
    ok |= game::ParseLevelTable(text).ok();
    return ok ? 0 : 0;
}
