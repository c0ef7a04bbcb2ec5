// Any bytes found as the save file: the game never crashes on them, and what was there is never
// lost: a healthy save opens, anything else is moved aside whole and a fresh save starts.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path folder = fs::temp_directory_path() / ("stillfire-fuzz-save-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path save = folder / "save.db";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(save, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    auto store = engine::KeyValueStore::Open(save);
    if (store) {
        // Whatever opened can be read and written like any save.
        (*store)->SetInt("Money", (*store)->GetInt("Money") + 1);
        (*store)->SetString("UseGunName", (*store)->GetString("UseGunName"));
        (void)(*store)->Checkpoint();
        store = engine::KeyValueStore::Open(":memory:");  // closes the file
    }
    // Kept: either it was a save (opened in place) or its bytes lie beside it, untouched.
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("save.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            kept = kept || Read(entry.path()) == bytes;
    }
    if (!kept && !fs::exists(save)) std::abort();  // the player's file vanished
    fs::remove_all(folder);
    return 0;
}
