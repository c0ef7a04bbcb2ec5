#include "game/ui/LevelProgressBar.h"

#include "engine/core/GameObject.h"
#include "game/core/DataTables.h"
#include "game/level/MapManager.h"
#include "game/ui/LevelProItem.h"

namespace game {

LevelProItem* LevelPointAt(const engine::GameObject& levelPoints, int i) {
    if (i < 0 || i >= static_cast<int>(levelPoints.childCount())) return nullptr;
    return levelPoints.child(static_cast<size_t>(i))->GetComponent<LevelProItem>();
}

int LevelPointCount(const engine::GameObject& levelPoints) { return static_cast<int>(levelPoints.childCount()); }

void ResetLevelPoints(const engine::GameObject& levelPoints, std::span<const engine::ObjectRef> lines,
                      int levelNum) {
    const int count = LevelPointCount(levelPoints);
    const std::vector<int>& kinds = MapManager::GetInstance().LevelRecord(levelNum).MiniLevel;
    const int miniLevels = static_cast<int>(kinds.size());
    // The bar is laid out for the longest level; a shorter one shows only its own points.
    for (int i = 0; i < count; ++i) levelPoints.child(static_cast<size_t>(i))->SetActive(i < miniLevels);
    for (int i = 0; i < count; ++i)
        if (LevelProItem* point = LevelPointAt(levelPoints, i)) point->Default();
    for (const engine::ObjectRef& line : lines)
        if (engine::GameObject* l = line.get()) l->SetActive(false);
    // A bar shorter than the level shows what it can; the content check keeps them in step.
    for (int i = 0; i < miniLevels && i < count; ++i) {
        LevelProItem* point = LevelPointAt(levelPoints, i);
        if (!point) continue;
        if (kinds[i] < 2)
            point->Init(true, kinds[i]);
        else
            point->Init(false, 0);
    }
}

}  // namespace game
