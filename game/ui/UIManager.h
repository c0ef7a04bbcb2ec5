#pragma once
// Owns the screens of the main scene. Other code never shows or hides a screen itself: it asks
// the manager, and the screen's own component does its work when its object is shown.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class UIManager : public engine::Component {
public:
    static UIManager& GetInstance();
    static UIManager* instance;

    // PENDING: the screens themselves (start, game, success, fail, transition...) arrive with
    // the screens issue; until then the main scene gives the manager plain screen objects.
    engine::ObjectRef gameView;
    engine::ObjectRef successView;

    void OpenGameView();
    void HideGameView();
    void OpenSuccessView();
    void HideSuccessView();

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};

}  // namespace game
