#pragma once
// Builds the current mini level from its level template and tears it down, opens the end
// lift when a mini level is cleared, and owns the level table.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/DataTables.h"

namespace game {

class MapManager : public engine::Component {
public:
    static MapManager& GetInstance();
    static MapManager* instance;

    LevelTable allLevelData;
    engine::ObjectRef levelModel;
    engine::ObjectRef enemyParent;
    engine::ObjectRef end;

    // The record "Level" + levelNum. Every folded level number has one: the table is checked
    // when it is loaded.
    const LevelData& LevelRecord(int levelNum) const;
    static std::string LevelTemplatePath(int levelNum, int miniLevelNum);

    void CreateLevelScene();
    void DestoryLevelScene();
    engine::GameObject* GetLevelModel() const { return levelModel.get(); }
    void MapGameSuccess();

    // True once MapGameSuccess has opened the end lift of the current mini level.
    bool endLiftOpen = false;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;
};

}  // namespace game
