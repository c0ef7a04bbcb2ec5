/*
 * Finds screen objects by path and remembers each result, so that repeated questions seldom walk
 * the hierarchy. Shown asks Find, which falls back on FindPath, and adds the visibility test on
 * each call.
 */
#include "app/ScreenPaths.h"

#include "engine/core/GameObject.h"
#include "engine/core/NameLookups.h"
#include "engine/core/World.h"

namespace app {

engine::GameObject* FindPath(const engine::World& world, std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // Hidden roots too: whether the object is shown is asked of the kept handle each time.
    engine::CountNameLookup();
    engine::GameObject* root = nullptr;
    for (size_t i = 0; i < world.rootCount() && !root; ++i)
        if (engine::GameObject* r = world.root(i); r->name() == rootName && !r->isDestroyed()) root = r;
    // "Canvas/StartUI/StartBtn" looks for the root "Canvas", then "StartUI/StartBtn" below it; a
    // path without a slash is the root itself.
    if (!root || slash == std::string_view::npos) return root;
    return root->Find(path.substr(slash + 1));
}

engine::GameObject* ScreenPaths::Find(std::string_view path) {
    Entry* entry = nullptr;
    for (Entry& e : entries_)
        if (e.key == path.data() && e.size == path.size()) entry = &e;
    if (!entry) {
        entries_.push_back({path.data(), path.size(), {}, 0});
        entry = &entries_.back();
        entry->found = FindPath(world_, path);
        entry->triedAt = world_.hierarchyChanges();
        return entry->found.get();
    }
    if (engine::GameObject* kept = entry->found.get()) return kept;
    // A miss is kept too: while the count stands still, another search could find nothing new.
    if (entry->triedAt != world_.hierarchyChanges()) {
        entry->found = FindPath(world_, path);
        entry->triedAt = world_.hierarchyChanges();
    }
    return entry->found.get();
}

engine::GameObject* ScreenPaths::Shown(std::string_view path) {
    engine::GameObject* o = Find(path);
    return o && o->activeInHierarchy() ? o : nullptr;
}

}  // namespace app
