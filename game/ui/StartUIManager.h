#pragma once
// The start screen, shown between levels: money, progress, and the start button.
#include "engine/core/Component.h"

namespace game {

class StartUIManager : public engine::Component {
public:
    static StartUIManager& GetInstance();
    static StartUIManager* _instance;

    // The start button: play begins.
    void GameStart();

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnDestroyed() override;
};

}  // namespace game
