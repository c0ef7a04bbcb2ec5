#pragma once
// The start screen, shown between levels: money and diamonds, the zone text, the level picture
// and its progress bar, the start button, the skins and weapons buttons and the settings panel.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace game {

class StartUIManager : public engine::Component {
public:
    static constexpr const char* kSettingOpen = "Open";  // triggers of the settings panel's animator
    static constexpr const char* kSettingHide = "Hide";

    static StartUIManager& GetInstance();
    static StartUIManager* _instance;

    engine::ObjectRef goldNum;        // money text
    engine::ObjectRef diamondNum;     // diamonds text
    engine::ObjectRef levelImg;       // picture of the current level
    engine::ObjectRef levelGroup;     // holds the level picture and the progress bar
    engine::ObjectRef levelPoints;    // progress bar: child i is the point of mini level i
    engine::ObjectRef levelProLight;  // highlight of the progress bar (state "LevelProLight")
    engine::ObjectRef settingAnim;    // the settings panel (triggers kSettingOpen and kSettingHide)
    engine::ObjectRef noShake;        // shown while the shake setting is off
    engine::ObjectRef noSound;        // shown while sound is off
    bool isSetting = false;           // the settings panel is open
    bool isShake = true;              // the shake setting
    bool isSound = true;              // last known sound setting
    engine::ObjectRef levelNumText;   // zone text
    bool noCreateOrSuccess = false;   // kept for the screen's data; nothing reads it

    // Money and diamonds from the save.
    void ShowMoney();
    // The start button: play begins.
    void GameStart();
    // The settings button and the panel's two toggles. The flags live as long as the scene.
    void SetSetting();
    void SetShake();
    void SetSound();
    // The skins and weapons buttons; the start screen stays shown underneath.
    void OpenSkinUI();
    void OpenWeaponUI();
    // The progress bar's filling for the current level, and its reset.
    void CreateLevel();
    void ResumeLevelMsg();

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnDestroyed() override;

private:
    void ShowLevel();
    engine::Sequence CreateLevelMsg();
};

}  // namespace game
