// Any text given as a template either loads or fails with a message, and a loaded one can be
// copied into a world and torn down again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::World world(engine::WorldSettings{});
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto loaded = engine::TemplateLoader::FromText(text, "fuzz.json", world.resources());
    if (loaded) world.Destroy(world.Instantiate(**loaded));
    return 0;
}
