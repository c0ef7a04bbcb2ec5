#pragma once
// The game screen, the heads-up display over a running mini level: the joystick graphics, the
// gun slots, the guide hand, the level display, the boss banner, money and diamonds, and the
// pause button.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ChildRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/core/GameData.h"
#include "game/core/GunTypes.h"
#include "game/core/PlayerOptions.h"

namespace game {

class GunItem;

class GameUIManager : public engine::Component {
public:
    static GameUIManager* instance;
    // The registered screen, or a bare one made and registered when there is none.
    static GameUIManager& GetInstance();
    // Made with the scene: room for the slots' gun names before the screen first shows in play.
    GameUIManager() {
        for (std::string& name : slotNames_) name.reserve(kGunNameRoom);
    }

    engine::ObjectRef joystickArea;  // the knob, a child of the base; anchored at (0, -570) at rest
    engine::ObjectRef joystickBan;   // the base, shown only while the joystick is held
    engine::ObjectRef bossMsg;       // boss banner: children kBossTrail, kBossBar, kBossIcon
    engine::ObjectRef goldNum;       // money text
    engine::ObjectRef diamondNum;    // diamonds text
    engine::ObjectRef GunGroup;      // child i is gun slot i
    engine::ObjectRef leader;        // the guide hand (an Image, with a child kLeaderFinger, state kLeaderState)
    bool leaderHide = false;         // the guide hand fades (the first touch of the joystick)
    int gunUseItemIndex = 0;         // the slot holding the gun in hand
    engine::ObjectRef levelImg;      // picture of the current level
    engine::ObjectRef levelGroup;    // the level display
    engine::ObjectRef levelPoints;   // progress bar: child i is the point of mini level i
    engine::ObjectRef levelNumText;  // zone text
    engine::ObjectRef levelProLight; // highlight of the level display
    std::vector<engine::ObjectRef> levelProLine;  // segment i shows once mini level i is passed
    // Mirrored left-right for left-handed play besides the gun slots: the pause button, and
    // money and diamonds, which give up their corner to it.
    std::vector<engine::ObjectRef> leftHandMirror;
    // The drawable's size in pixels, set by the program from its window.
    glm::vec2 screenSize{1080.0f, 1920.0f};

    // Where the knob rests, from the canvas centre, in canvas units.
    // The names found on the boss banner and the guide hand.
    static constexpr const char* kBossTrail = "Pro1";         // the trailing bar
    static constexpr const char* kBossBar = "Pro2";           // the current bar
    static constexpr const char* kBossIcon = "BossMsgIcon";   // the level's boss picture
    static constexpr const char* kLeaderFinger = "Finger";
    static constexpr const char* kLeaderState = "Leader";     // the hand's drag animation

    static constexpr glm::vec2 kKnobRest{0.0f, -570.0f};
    // How far the knob may leave the base's centre, in canvas units, at the normal size.
    static constexpr float kKnobRadius = 60.0f;
    // The base's radius at the normal size, in canvas units: a fixed joystick takes the
    // presses that land within it.
    static constexpr float kBaseRadius = 160.0f;
    // The joystick's graphics and the knob's reach against the normal size.
    static float JoystickScale(JoystickSize size);

    // "第 z 区（k/4）" for the saved level count: levels come in zones of four.
    static std::string ZoneText(int LevelNum);
    // The same words written into `buffer`, for a showing that must not allocate.
    using ZoneTextBuffer = char[48];
    static std::string_view WriteZoneText(int LevelNum, ZoneTextBuffer& buffer);

    // Shows the saved money and diamonds.
    void ShowMoney();
    // The joystick graphics for a press at `mousePos` with the finger at `mousemovePos`, both in
    // screen pixels: converted with the canvas scale, so the base sits under the finger at any
    // window size.
    void ChangeBan(const glm::vec2& mousePos, const glm::vec2& mousemovePos);
    // The joystick graphics at rest: knob at its rest point, base hidden; a fixed joystick's
    // base stays shown at its rest point with the knob in its middle.
    void ResetBan();
    // The base's centre at rest, from the canvas centre, in canvas units: kKnobRest, raised
    // for a large joystick so that the base stays clear of the gun slots.
    glm::vec2 JoystickRestPoint() const;
    // The centre of the screen's rectangle in screen pixels (of the safe rectangle when the
    // screen keeps to it): what the joystick's places are measured from.
    glm::vec2 ScreenCentre() const;
    // The rest point of the knob in screen pixels (where a keyboard press starts, and where a
    // fixed joystick is driven from).
    glm::vec2 JoystickRestScreenPoint() const;
    // A press at `screenPoint` (screen pixels) lands on the joystick's base at rest.
    bool OnRestingBase(glm::vec2 screenPoint) const;
    // The player's joystick and hand as the screen took them at its last showing.
    bool joystickFixed() const { return joystickFixed_; }
    float joystickScale() const { return joystickScale_; }
    bool leftHanded() const { return mirrored_; }
    // The magazine count and the reload flag of the gun in hand; a reload takes the next usable
    // gun into hand.
    void SetGunMsg(int bulletnum, bool bulletReload);
    // The slot in hand goes back to its idle look (another slot takes over).
    void ChangeGun();
    // The boss banner's bars, as fractions of the boss's maximum.
    void ChangeBossState(float Hp, float BeforeHp);
    // The pause button.
    void Pause();
    void CreateLevel();
    void ResumeLevelMsg();

    float alpha() const { return alpha_; }
    bool leaderClose() const { return leaderClose_; }
    // The GunItem of slot `index` of GunGroup, or nullptr.
    GunItem* Slot(int index) const;

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // The slots' gun names as the save held them when the slots were set up; kept, so that a
    // showing of the game screen reuses their room.
    std::array<std::string, GameData::kGunSlotCount> slotNames_;
    // Parts touched every frame, found once: the boss banner's bars, the guide hand's finger.
    engine::ChildRef bossTrail_, bossBar_, leaderFinger_;
    void SetUpSlots();
    void SetUpLeader();
    void SetUpJoystick();
    void SetUpHand();
    glm::vec2 ScreenSizeNow() const;
    void SetUpLevelDisplay();
    void SetUpBossBanner();
    void SetLeaderAlpha(float a);
    float CanvasScale() const;
    engine::Sequence CreateLevelMsg();

    bool leaderClose_ = false;
    float alpha_ = 1.0f;
    bool joystickFixed_ = false;
    float joystickScale_ = 1.0f;
    bool mirrored_ = false;  // the template's right-handed places are mirrored now
};

}  // namespace game
