/*
 * Runs the screen shown after a won level, from paying the reward to choosing what opens next.
 * OnShow does the bookkeeping at once: it notes the old balances, draws the pictures for the level
 * just won, then raises the level count and pays by the raised count. OnFrame only animates the
 * two balance texts from the noted values up to the new ones while the static addMoney is set.
 * Collecting, directly or after a video bonus, goes through GetReward, whose sequence waits, hides
 * the screen and opens one of three follow-ups. The order inside OnShow matters, since its helpers
 * read the level count and balances from GameData at the moment they are called.
 */
#include "game/ui/SuccessUIManager.h"

#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/sdk/QuillSdk.h"
#include "game/sdk/QuillSdkExtension.h"
#include "game/ui/GetNewGunUIManager.h"
#include "game/ui/GetSkinManager.h"
#include "game/ui/ScreenText.h"
#include "game/ui/UIManager.h"

namespace game {

// One flag for the class rather than one per screen, so a count-up can be started without holding
// a reference to the screen.
bool SuccessUIManager::addMoney = false;

namespace {
// Nothing reads this bool; its initializer performs the registration during static initialization.
// The strings are separate from the C++ names, so renaming a member does not rename its entry.
const bool registered = engine::RegisterComponent<SuccessUIManager>("SuccessUIManager")
                            .Field("bossIcon", &SuccessUIManager::bossIcon)
                            .Field("nowSceneIcon", &SuccessUIManager::nowSceneIcon)
                            .Field("nextSceneIcon", &SuccessUIManager::nextSceneIcon)
                            .Field("bossman", &SuccessUIManager::bossman)
                            .Field("diamondNum", &SuccessUIManager::diamondNum)
                            .Field("moneyNum", &SuccessUIManager::moneyNum)
                            .Field("millonNum", &SuccessUIManager::millonNum)
                            .Field("goldNum", &SuccessUIManager::goldNum)
                            .Field("getReward", &SuccessUIManager::getReward)
                            .Field("Video", &SuccessUIManager::Video)
                            .Method("GetReward", &SuccessUIManager::GetReward)
                            .Method("VideoGetReward", &SuccessUIManager::VideoGetReward)
                            .Method("SuccessShotBoss", &SuccessUIManager::SuccessShotBoss)
                            .Method("ChangeBossCard", &SuccessUIManager::ChangeBossCard)
                            .Method("SetBossMan", &SuccessUIManager::SetBossMan)
                            .Method("ShowMoney", &SuccessUIManager::ShowMoney)
                            .Method("SetSceneImg", &SuccessUIManager::SetSceneImg)
                            .NeedsAnimator({std::begin(SuccessUIManager::kBossCardMoves),
                                            std::end(SuccessUIManager::kBossCardMoves)},
                                           {}, {SuccessUIManager::kWinState, SuccessUIManager::kGuideWinState}, {})
                            .NeedsOnField("getReward", engine::Needs().States({SuccessUIManager::kRewardState}));

// The picture at `index` of a table, wrapping round it, at native size.
void SetPicture(engine::Image* image, const std::vector<std::string>& table, int index) {
    if (!image || table.empty()) return;
    const int n = static_cast<int>(table.size());
    // In C++ the remainder of a negative number is negative, hence the second wrap: index -1 in a
    // table of 5 gives (-1 + 5) % 5 = 4.
    image->sprite = table[static_cast<size_t>((index % n + n) % n)];
    if (!image->sprite.empty()) image->SetNativeSize();
}

void PlaySound(SoundType type) { SoundManager::GetInstance().PlaySound(type, 1.0f); }

void ShowIf(const engine::ObjectRef& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}
}  // namespace

// UseIndex is written only when a gun is returned; on nullptr the caller's value stays as it was.
const char* SuccessUIManager::GrantedGun(int levelNum, int& UseIndex) {
    switch (levelNum) {
        case 1: UseIndex = 1; return "AssaultRifleDefault";
        case 2: UseIndex = 2; return "SMGDefault";
        case 3: UseIndex = 3; return "SniperRifleDefault";
        default: return nullptr;
    }
}

int SuccessUIManager::ScenePicture(int levelNum) {
    // Stops at 16 instead of 0, so the last level of a cycle stays in the fourth zone: 16 gives 4,
    // while 17 becomes 1 and gives 1.
    int n = levelNum;
    while (n > 16) n -= 16;
    if (n <= 4) return 1;
    if (n <= 8) return 2;
    if (n <= 12) return 3;
    return 4;
}

void SuccessUIManager::OnCreate() { anim = GetComponent<engine::Animator>(); }

void SuccessUIManager::OnShow() {
    GameData& data = GameData::GetInstance();
    QuillSdk& sdk = QuillSdk::Instance();
    isGetReward = false;
    // The pop-up of the last win stays active under a hidden screen: it waits for 领取 again.
    ShowIf(getReward, false);
    // Bools outlive a hiding: the card of the last win must not move off before its event.
    if (anim)
        for (const char* move : kBossCardMoves) anim->SetBool(move, false);
    // Must come before the payments below: it stores the balances from which the count-up starts.
    ShowMoney();
    // The whole win is one save: killed halfway, the player keeps all of it or none of it.
    const GameData::SaveGroup win;
    // Both branches still see the count of the level just won. After level 6 the signs are set by
    // 6 and the boss picture by index 5, before the count becomes 7.
    if (data.NewGame() != 0) {
        if (anim) anim->Play(kWinState);
        ShowBossMan(data.LevelNum());
        SetPicture(bossIcon.get(), UIManager::GetInstance().BossImg, data.LevelNum() - 1);
        SetSceneImg();
        sdk.ShuShuDotEvent(ShuShuEventName::levelpro, ShuShuFieldName::win, data.LevelNum());
    } else {
        if (anim) anim->Play(kGuideWinState);
        // Marks the guide level as done, so the next win takes the branch above.
        data.SetNewGame(1);
        data.SetSceneLevelNum(1);
        sdk.ShuShuDotEvent(ShuShuEventName::levelpro, ShuShuFieldName::first_leader, std::string("1"));
    }
    // From here on the raised count applies: winning level 6 pays 70 diamonds and 700 money, and
    // the guns are granted by the same number.
    data.SetLevelNum(data.LevelNum() + 1);
    GameManager::GetInstance().SumLevelNum();
    const int L = data.LevelNum();

    const int diamonds = LevelDiamonds(L);
    data.AddDiamond(diamonds);
    SetNumberText(diamondNum.get(), diamonds);
    addGoleNum = diamonds;
    const int money = LevelMoney(L);
    data.AddMoney(money);
    SetNumberText(moneyNum.get(), money);
    addMillonNum = money;
    PlaySound(SoundType::Success);

    int slot = 0;
    if (const char* gun = GrantedGun(L, slot)) {
        data.SetUnlockGunIndex(gun, 1);
        data.SetUseGunIndex(gun, slot);
        data.SetHasNewGunLock(gun);
        data.SetWeaponNum(data.WeaponNum() + 1);
    }

    // The video button is offered only if a video is available now; VideoGetReward asks again when
    // pressed.
    ShowIf(Video, sdk.HasVideo());
    if (sdk.HasInters()) QuillSdkExtension::ShowInters(IntersSceneName::Win);
    sdk.ShowBanner(BannerType::Bottom);
}

void SuccessUIManager::OnFrame() {
    if (!addMoney) return;
    addMoneyTime += world().time().deltaTime;
    const float t = addMoneyTime;
    if (t >= 1.0f) {
        // What the save holds, so coins that flew in after the last kill are counted too.
        const GameData& data = GameData::GetInstance();
        ShowBalances(data.Money(), data.Diamond());
        // Cleared together with the flag, so the next count-up starts from zero.
        addMoneyTime = 0;
        addMoney = false;
        return;
    }
    // The gain grows linearly over one second and is rounded down: from 1000 with 300 to add, half
    // a second in shows 1150.
    ShowBalances(beforeMillonNum + static_cast<int>(std::floor(t * static_cast<float>(addMillonNum))),
                 beforeGoleNum + static_cast<int>(std::floor(t * static_cast<float>(addGoleNum))));
}

void SuccessUIManager::ShowBalances(int money, int diamonds) {
    SetNumberText(millonNum.get(), money);
    SetNumberText(goldNum.get(), diamonds);
}

void SuccessUIManager::ShowMoney() {
    GameData& data = GameData::GetInstance();
    beforeGoleNum = data.Diamond();
    beforeMillonNum = data.Money();
    ShowBalances(beforeMillonNum, beforeGoleNum);
}

void SuccessUIManager::SetSceneImg() {
    GameData& data = GameData::GetInstance();
    const std::vector<std::string>& pictures = UIManager::GetInstance().sceneBg;
    const int zone = ScenePicture(data.LevelNum());
    data.SetSceneLevelNum(zone);
    SetPicture(nowSceneIcon.get(), pictures, zone - 1);
    // The saved number doubles as the zero-based index of the next picture. Level 6 is zone 2, so
    // the pictures are [1] and [2]; zone 4 saves 0, which leads back to the first picture.
    if (data.SceneLevelNum() == 4) data.SetSceneLevelNum(0);
    SetPicture(nextSceneIcon.get(), pictures, data.SceneLevelNum());
}

void SuccessUIManager::ShowBossMan(int levelNum) {
    // The first `done` signs are on and the rest off: level 7 shows three, and a multiple of 4
    // shows none.
    const int done = levelNum % 4;
    for (int i = 0; i < static_cast<int>(bossman.size()); ++i)
        if (engine::Image* sign = bossman[i].get()) sign->gameObject().SetActive(i < done);
}

void SuccessUIManager::SuccessShotBoss() { PlaySound(SoundType::SuccessShot); }

void SuccessUIManager::ChangeBossCard() {
    if (!anim) return;
    // The count is already raised: (LevelNum - 2) mod 4 is the place the card steps on from.
    const int level = GameData::GetInstance().LevelNum();
    // Winning level 5 raises the count to 6 and picks Move0; winning level 4 raises it to 5 and
    // picks Move3. After the guide level the count is 1, and adding 4 turns the -1 into index 3.
    anim->SetBool(kBossCardMoves[((level - 2) % 4 + 4) % 4], true);
}

void SuccessUIManager::SetBossMan() { ShowBossMan(GameData::GetInstance().LevelNum()); }

void SuccessUIManager::GetReward() {
    // A second press while the sequence waits would run the routing twice; OnShow clears the flag
    // for the next win.
    if (isGetReward) return;
    StartSequence(RewardAnim());
    isGetReward = true;
}

engine::Sequence SuccessUIManager::RewardAnim() {
    if (engine::GameObject* reward = getReward.get()) {
        reward->SetActive(true);
        if (auto* rewardAnim = reward->GetComponent<engine::Animator>()) rewardAnim->Play(kRewardState);
    }
    co_await engine::WaitSeconds{2.5};
    GameData& data = GameData::GetInstance();
    data.SetMiniLevelNum(0);
    GameManager::GetInstance().gameState = GameState::Ready;
    // Hiding ends this sequence, so what follows is decided first and done after.
    const int L = data.LevelNum();
    const bool video = QuillSdk::Instance().HasVideo();
    UIManager& ui = UIManager::GetInstance();
    SoundManager& sound = SoundManager::GetInstance();
    ui.HideSuccessView();
    // The new-gun offer takes precedence over the skin offer, and the skin offer needs an
    // available video. If neither applies, the map manager carries on directly.
    if (GetNewGunUIManager::OpensAfterWin(L, video)) {
        // The new-gun offer goes on by itself where the scene holds none.
        if (ui.GetNewGunUI)
            ui.OpenGetNewGunView();
        else
            GetNewGunUIManager::GoOn();
    } else if (video && GetSkinManager::OffersSkinAt(L)) {
        ui.OpenGetSkinView();
    } else {
        MapManager::GetInstance().Success();
    }
    sound.ClickBtn();
}

void SuccessUIManager::VideoGetReward() {
    if (isGetReward) return;
    QuillSdk& sdk = QuillSdk::Instance();
    sdk.ShuShuDotEvent(ShuShuEventName::btnclick, ShuShuFieldName::win_getreward_click, std::string("1"));
    if (!sdk.HasVideo()) {
        UIManager::GetInstance().OpenTipView("暂无广告！");
        return;
    }
    SoundManager::GetInstance().StopMusic();
    // The video's end comes in a later callback, when the screen may be gone, so the callbacks
    // hold no raw pointer to it.
    engine::ComponentRef<SuccessUIManager> self(this);
    QuillSdkExtension::ShowVideo(
        VideoSceneName::Revive,
        [self] {
            GameData& data = GameData::GetInstance();
            const GameData::SaveGroup bonus;
            const int L = data.LevelNum();
            if (SuccessUIManager* screen = self.get()) {
                // Added to the amounts set in OnShow so that the count-up covers reward and bonus:
                // at count 3, 30 + 60 = 90 diamonds and 300 + 600 = 900 money.
                screen->addGoleNum += VideoDiamonds(L);
                screen->addMillonNum += VideoMoney(L);
            }
            // Paid outside the screen check, so the bonus reaches the balances even if the screen
            // no longer exists.
            data.AddDiamond(VideoDiamonds(L));
            data.AddMoney(VideoMoney(L));
            if (SuccessUIManager* screen = self.get()) screen->GetReward();
            SoundManager::GetInstance().PlayMusic(1);
            QuillSdk::Instance().ShuShuDotEvent(ShuShuEventName::video, ShuShuFieldName::win_getreward_video,
                                                std::string("1"));
        },
        [] { SoundManager::GetInstance().PlayMusic(1); });
}

}  // namespace game
