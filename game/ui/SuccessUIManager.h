#pragma once
// The success screen: pays the level reward, raises the level count, hands out the guns of
// the first levels, offers twice the reward for a video, and after collecting routes on to
// the new-gun offer, the skin offer or back to the start screen.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

namespace game {

class SuccessUIManager : public engine::Component {
public:
    // The screen animation: its opening after a level of a zone, after the guide level, and
    // its bools by the place in its zone of the last sign shown before the win (Move k sends
    // the card of the level just won from there into the next sign of the row).
    static constexpr const char* kWinState = "SuccesUI";
    static constexpr const char* kGuideWinState = "LeaderSuccess";
    static constexpr const char* kBossCardMoves[] = {"Move0", "Move1", "Move2", "Move3"};
    static constexpr const char* kRewardState = "GetReward";  // of getReward

    engine::ComponentRef<engine::Image> bossIcon;
    engine::ComponentRef<engine::Image> nowSceneIcon;
    engine::ComponentRef<engine::Image> nextSceneIcon;
    std::vector<engine::ComponentRef<engine::Image>> bossman;  // one sign per level of the zone
    engine::ComponentRef<engine::Text> diamondNum;
    engine::ComponentRef<engine::Text> moneyNum;
    engine::ComponentRef<engine::Text> millonNum;  // money balance, counted up
    engine::ComponentRef<engine::Text> goldNum;    // diamond balance, counted up
    engine::ObjectRef getReward;                   // the reward display, state kRewardState
    static bool addMoney;                          // the count-up is running
    int beforeGoleNum = 0;
    int beforeMillonNum = 0;
    int addGoleNum = 0;
    int addMillonNum = 0;
    float addMoneyTime = 0;
    engine::ObjectRef Video;  // the video-reward button
    engine::Animator* anim = nullptr;
    bool isGetReward = false;

    // The collect button (and the end of a granted video bonus): starts the reward sequence once.
    void GetReward();
    void VideoGetReward();
    // Events of the screen's own animation.
    void SuccessShotBoss();
    void ChangeBossCard();
    void SetBossMan();
    void ShowMoney();
    void SetSceneImg();

    // Rewards of a win, by the level count after its raise (1 for the guide level).
    static int LevelDiamonds(int levelNum) { return 10 * levelNum; }
    static int LevelMoney(int levelNum) { return 100 * levelNum; }
    static int VideoDiamonds(int levelNum) { return 20 * levelNum; }
    static int VideoMoney(int levelNum) { return 200 * levelNum; }
    // The gun a win brings and its slot, by the raised level count; nullptr for none.
    static const char* GrantedGun(int levelNum, int& UseIndex);
    // The zone picture (1..4) of a level count before the raise; the pictures cycle every 16.
    static int ScenePicture(int levelNum);

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnFrame() override;

private:
    engine::Sequence RewardAnim();
    void ShowBossMan(int levelNum);
    void ShowBalances(int money, int diamonds);
};

}  // namespace game
