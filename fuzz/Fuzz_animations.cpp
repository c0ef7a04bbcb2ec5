// Any text given as an animation controller either builds one or fails with a message naming
// the file and the member; it never crashes, hangs or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/animation/AnimatorController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto controller = engine::ParseAnimatorController(text, "fuzz.json");
    if (controller) {
        for (const char* name : {"Move", "Run", "Attack", "Idle"}) {
            (void)(*controller)->FindParameter(name);
            (void)(*controller)->FindClip(name);
        }
    }
    return 0;
}
