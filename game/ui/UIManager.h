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
    static constexpr const char* kTipState = "Tip";        // played from its start on the first layer
    static constexpr const char* kTipText = "Tip/Text";    // below TipUI: the Text of the tip
    static constexpr const char* kSaveBehindTip = "存储空间不足，进度暂未保存";  // the disk is full

    static UIManager& GetInstance();
    static UIManager* instance;

    // The screen objects; each carries the component that does its work when it is shown.
    engine::ObjectRef StartUI;
    engine::ObjectRef SkinUI;
    engine::ObjectRef GetSkinUI;
    engine::ObjectRef GetNewGunUI;
    engine::ObjectRef GameUI;
    engine::ObjectRef PauseUI;
    engine::ObjectRef SuccessUI;
    engine::ObjectRef FailUI;
    engine::ObjectRef SkipAnimationUI;
    engine::ObjectRef WeaponUI;
    // The tip panel: an animation with the state "Tip" and a child "Tip" holding a text "Text".
    engine::ObjectRef TipUI;  // the tip panel: animation kTipState, its words on kTipText

    // Opening a screen activates it (its show-time work runs then, only when it was hidden),
    // lays its rectangle exactly on its anchors and stands it at scale 1. Hiding deactivates it.
    void OpenStartView();
    void HideStartView();
    void OpenSkinView();
    void HideSkinView();
    void OpenGetSkinView();
    void HideGetSkinView();
    void OpenGetNewGunView();
    void HideGetNewGunView();
    void OpenGameView();
    void HideGameView();
    void OpenPauseView();
    void HidePauseView();
    void OpenSuccessView();
    void HideSuccessView();
    void OpenFailView();
    void HideFailView();
    void OpenWeaponView();
    void HideWeaponView();
    // Opening the transition screen also fires its cover animation's trigger "SkipTo".
    void OpenSkipAnimationView();
    void HideSkipAnimationView();
    // The loading screen is a scene of its own: in the main scene these do nothing.
    void OpenLoadingView() {}
    void HideLoadingView() {}
    // Shows the tip panel with `msg`, restarting its "Tip" animation.
    void OpenTipView(const std::string& msg);

    // The picture tables the screens draw from, by sprite name (content/sprites/README.md
    // lists each entry). Screens index them as noted; every table must cover its indices.
    // Tip icon of a special mini level's progress point, by the mini level's kind (0 or 1).
    std::vector<std::string> levelTipIcon;
    // The boss banner's picture, by (LevelNum - 1) mod its length.
    std::vector<std::string> levelBossImg;
    // The current level's picture on the start, game, success and fail screens, by
    // (LevelNum - 1) mod its length.
    std::vector<std::string> BossImg;
    // Progress-point faces: [0] passed, [1] current, [2] ahead, [3] reached (fail screen).
    std::vector<std::string> levelProImgs;
    // Progress-bar segments; nothing reads them.
    std::vector<std::string> levelLineImgs;
    // Gun-slot icons: [0] empty, then AssaultRifle, SniperRifle, HuntingRifle, Grenade,
    // Pistol, SMG (not the GunType order).
    std::vector<std::string> gunIcon;
    // Gun-slot backgrounds: [0] not in hand, [1] in hand.
    std::vector<std::string> gunBg;
    // Zone pictures of the success screen, zone 1..4 at [0]..[3].
    std::vector<std::string> sceneBg;
    // The off-screen enemy arrows' pictures: [0] the enemy patrols, [1] it is alerted; [2] and
    // [3] the same in the colour-safe look (an eye, an exclamation mark), the player's option.
    std::vector<std::string> arrowImg;
    // Gun-card backgrounds of the weapons screen: [0] normal, [1] selected, [2] locked.
    std::vector<std::string> gunMsgImg;
    // Skin name pictures: [2k] body k, [2k + 1] head k, k = 0..19.
    std::vector<std::string> SkinName;
    // Gun pictures and gun name pictures, by GunType value 0..5.
    std::vector<std::string> gunImg;
    std::vector<std::string> gunNameImg;
    // Every picture table above with its field name: what is measured at load and checked by
    // the content check.
    struct PictureTable {
        const char* field;
        const std::vector<std::string>* pictures;
    };
    std::vector<PictureTable> PictureTables() const;
    // Gives an arrow image the picture arrowImg[index].
    void SetArrowSprite(engine::GameObject& arrow, int index);

    // Readies the game screen for a mini level of `enemies` enemies while it is built: their
    // off-screen arrows are made then, not when the screen shows in play.
    void PrepareForMiniLevel(size_t enemies);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;
};

}  // namespace game
