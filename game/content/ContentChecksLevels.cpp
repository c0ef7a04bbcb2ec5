// The content check of every mini level of every level: the map itself, its template (the
// objects the level code finds by name), its navmesh, the end lift reachable, every enemy on it.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "game/content/ContentChecker.h"
#include "game/level/LevelNames.h"
#include "game/level/LevelNavigation.h"
#include "game/level/LiftNames.h"
#include "game/level/MapManager.h"
#include "game/level/MapStart.h"
#include "game/level/map/LevelMapCheck.h"
#include "game/level/map/LevelMapTemplate.h"

namespace game {

void ContentChecker::CheckLevels() {
    for (std::string& fault : CheckLevelMaps(root_)) Fault(std::move(fault));
    for (int level = 0; level < LevelRowCount; ++level) {
        auto row = levels_.find("Level" + std::to_string(level));
        if (row == levels_.end()) continue;  // the table's own check names it
        const int count = static_cast<int>(row->second.MiniLevel.size());
        for (int mini = 0; mini < count; ++mini) CheckLevel(level, mini, mini == count - 1);
    }
}

void ContentChecker::CheckLevel(int level, int mini, bool last) {
    using namespace level_names;
    ++report_.levelMaps;
    const std::string path = MapManager::LevelTemplatePath(level, mini);
    const std::string file = LevelMapDisplayName(root_, "Level" + std::to_string(level) + "_" + std::to_string(mini));
    auto loaded = world_.resources().LoadTemplate(path);
    if (!loaded) {
        // A map the map check passed can still fail as a template (a lift or enemy template
        // it nests is broken): say so once per map.
        const std::string name = "Level" + std::to_string(level) + "_" + std::to_string(mini) + ".map";
        const bool named = std::any_of(report_.faults.begin(), report_.faults.end(),
                                       [&](const std::string& f) { return f.find(name) != std::string::npos; });
        if (!named) Fault(file + ": " + loaded.error());
        return;
    }
    const engine::GameObject& t = **loaded;
    const engine::GameObject* enemies = t.Find(kEnemyParent);
    Require(enemies != nullptr, file, std::string("the template has no \"") + kEnemyParent + "\"");
    const engine::GameObject* start = t.Find(kStartLift);
    Require(start && start->GetComponentInChildren<MapStart>(true), file,
            "the template has no start lift with MapStart");
    const engine::GameObject* end = t.Find(kEndLift);
    if (!last)
        Require(end != nullptr, file,
                std::string("the template has no \"") + kEndLift + "\" (only a level's last mini level may lack it)");
    if (mini == 0 && level == 0)
        for (const char* hint : {kMoveHint, kShootHint})
            Require(t.Find(hint) != nullptr, file,
                    std::string("the guide level's first mini level has no hint \"") + hint + "\"");
    auto mesh = BuildLevelNavMesh(t);
    if (!mesh) {
        Fault(file + ": no navmesh: " + mesh.error());
        return;
    }
    const glm::vec3 origin(0.0f);
    if (end && !last) {
        const engine::GameObject* point = end->FindInDescendants(lift_names::kPlayerPoint);
        if (point && !(*mesh)->IsReachable(origin, point->transform().position(), 1.0f))
            Fault(file + ": the end lift cannot be reached on the navmesh from the start lift");
    }
    if (enemies)
        for (size_t i = 0; i < enemies->childCount(); ++i) {
            const engine::GameObject* e = enemies->child(i);
            glm::vec3 onMesh;
            if (!(*mesh)->SamplePosition(e->transform().position(), 1.0f, onMesh))
                Fault(file + ": enemy \"" + e->name() + "\" does not stand on the navmesh");
        }
}

}  // namespace game
