#pragma once
// The screen objects the built-in player looks at every frame, found by their paths from a
// root ("Canvas/StartUI/StartBtn") once and kept by handle. A path is looked for again only
// when its object is gone or, while it is missing, after the world's hierarchy has changed
// since the last try (a screen or the stand-in advert may be made later).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

class ScreenPaths {
public:
    explicit ScreenPaths(const engine::World& world) : world_(world) {}

    // The object at `path`, or nullptr; and the same when it is shown. Paths are told apart by
    // where their characters lie, so each must be a constant that outlives this (or a string
    // its owner keeps unchanged).
    engine::GameObject* Find(std::string_view path);
    engine::GameObject* Shown(std::string_view path);

private:
    struct Entry {
        const char* key;
        size_t size;
        engine::ObjectRef found;
        uint64_t triedAt;  // the world's hierarchy count at the last look
    };
    const engine::World& world_;
    std::vector<Entry> entries_;
};

// The object at `path` looked up now, by name, level by level.
engine::GameObject* FindPath(const engine::World& world, std::string_view path);

}  // namespace app
