#pragma once
// Owns the screens of the main scene. Other code never shows or hides a screen itself: it asks
// the manager, and the screen's own component does its work when its object is shown.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class UIManager : public engine::Component {
public:
    static UIManager& GetInstance();
    static UIManager* instance;

    // The screen objects. PENDING: the screens' own components and layouts (start, game, pause,
    // success, fail and the transition cover's drawing) arrive with the screens issue; until
    // then the main scene gives the manager plain screen objects, and the transition screen
    // its animation and SkipAnimationUIManager.
    engine::ObjectRef StartUI;
    engine::ObjectRef GameUI;
    engine::ObjectRef PauseUI;
    engine::ObjectRef SuccessUI;
    engine::ObjectRef FailUI;
    engine::ObjectRef SkipAnimationUI;

    void OpenStartView();
    void HideStartView();
    void OpenGameView();
    void HideGameView();
    void OpenPauseView();
    void HidePauseView();
    void OpenSuccessView();
    void HideSuccessView();
    void OpenFailView();
    void HideFailView();
    // Opening the transition screen also fires its cover animation's trigger "SkipTo".
    void OpenSkipAnimationView();
    void HideSkipAnimationView();

    // The off-screen enemy arrows' pictures: [0] the enemy patrols, [1] it is alerted.
    std::vector<std::string> arrowImg;
    // Gives an arrow image the picture arrowImg[index].
    void SetArrowSprite(engine::GameObject& arrow, int index);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;
};

}  // namespace game
