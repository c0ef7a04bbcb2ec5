/*
 * Presents the gun that comes with a won level and then sends the player on. The saved level count
 * picks the gun, and SetUpButtons decides whether it is free or costs a video, leaving the answer
 * in canGetReward for the button handlers. A finished video writes the gun to the save. Closing
 * always goes through Hide, which opens the next step before putting this view away; a level
 * without an offer takes the same way one frame after showing.
 */
#include "game/ui/GetNewGunUIManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/level/MapManager.h"
#include "game/sdk/QuillSdk.h"
#include "game/sdk/QuillSdkExtension.h"
#include "game/ui/GetSkinManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// UnlockGun and LightAnimPlay are also named in the animator's needs, so those strings must keep
// matching the registered methods.
const bool registered = engine::RegisterComponent<GetNewGunUIManager>("GetNewGunUIManager")
                            .Field("btnImg", &GetNewGunUIManager::btnImg)
                            .Field("gunIcon", &GetNewGunUIManager::gunIcon)
                            .Field("gunName", &GetNewGunUIManager::gunName)
                            .Field("noThank", &GetNewGunUIManager::noThank)
                            .Field("getGun", &GetNewGunUIManager::getGun)
                            .Field("lightAnim", &GetNewGunUIManager::lightAnim)
                            .Field("showtime", &GetNewGunUIManager::showtime)
                            .Field("close", &GetNewGunUIManager::close)
                            .Field("canGetReward", &GetNewGunUIManager::canGetReward)
                            .Method("UnlockGun", &GetNewGunUIManager::UnlockGun)
                            .Method("VoideGetGun", &GetNewGunUIManager::VoideGetGun)
                            .Method("NoThanks", &GetNewGunUIManager::NoThanks)
                            .Method("Hide", &GetNewGunUIManager::Hide)
                            .Method("LightAnimPlay", &GetNewGunUIManager::LightAnimPlay)
                            .NeedsAnimator({}, {}, {GetNewGunUIManager::kShowState}, {"UnlockGun", "LightAnimPlay"})
                            .NeedsOnField("lightAnim", engine::Needs().States({GetNewGunUIManager::kLightState}));

// The offers end with the fifth win's grenade launcher.
constexpr int kLastOfferLevel = static_cast<int>(GunType::GrenadeDefault);

void SetPicture(engine::Image* image, const std::vector<std::string>& table, int index) {
    // An index outside the table leaves the picture as it was; unlike the level pictures, it does
    // not wrap.
    if (!image || index < 0 || index >= static_cast<int>(table.size())) return;
    image->sprite = table[static_cast<size_t>(index)];
    image->SetNativeSize();
}
}  // namespace

std::optional<GunType> GetNewGunUIManager::OfferedGunAt(int levelNum) {
    // The level count doubles as the enum value, so the range is checked before the cast. Level 0
    // and levels past the last offer give no gun.
    if (levelNum < 1 || levelNum > kLastOfferLevel) return std::nullopt;
    return static_cast<GunType>(levelNum);
}

void GetNewGunUIManager::OnShow() {
    const int L = GameData::GetInstance().LevelNum();
    // Only noted here and acted on in OnFrame, so the view is not hidden in the middle of its own
    // showing.
    closePending_ = !OfferedGunAt(L).has_value();
    if (closePending_) return;  // nothing to present: the offer goes on by itself
    const UIManager& ui = UIManager::GetInstance();
    SetPicture(gunIcon.get(), ui.gunImg, L);
    SetPicture(gunName.get(), ui.gunNameImg, L);
    if (auto* anim = GetComponent<engine::Animator>()) anim->Play(kShowState);
    close = false;
    // Decided here, from this offer's gun, so a tap before the show animation's event finds
    // the button already right.
    SetUpButtons();
}

void GetNewGunUIManager::OnFrame() {
    if (!closePending_) return;
    // Cleared before Hide, so the automatic close happens once per showing.
    closePending_ = false;
    Hide();
}

void GetNewGunUIManager::SetUpButtons() {
    const int L = GameData::GetInstance().LevelNum();
    const std::optional<GunType> gun = OfferedGunAt(L);
    // A gun owned already (unlocked on the weapons screen meanwhile) needs no video either.
    canGetReward = GrantedByTheWin(L) || (gun && GameData::GetInstance().GetUnlockGunIndex(GunTypeName(*gun)) == 1);
    // Declining makes sense only when a video is asked for, so a free gun hides that button.
    // Picture 0 is the free button, 1 the video one.
    if (engine::GameObject* decline = noThank.get()) decline->SetActive(!canGetReward);
    SetPicture(getGun.get(), btnImg, canGetReward ? 0 : 1);
}

// Writes nothing to the save: it works out the buttons again and, for a free gun only, shows an
// interstitial if one is ready.
void GetNewGunUIManager::UnlockGun() {
    SetUpButtons();
    if (!canGetReward) return;
    if (QuillSdk::Instance().HasInters()) QuillSdkExtension::ShowInters(IntersSceneName::Gun);
}

void GetNewGunUIManager::VoideGetGun() {
    // With a free gun the button simply closes the offer; no video is asked for and nothing is
    // saved here.
    if (canGetReward) {
        Hide();
        SoundManager::GetInstance().ClickBtn();
        return;
    }
    QuillSdk& sdk = QuillSdk::Instance();
    const int L = GameData::GetInstance().LevelNum();
    sdk.ShuShuDotEvent(ShuShuEventName::btnclick, ShuShuFieldName::getweaponui_getweapon_video, L);
    const std::optional<GunType> gun = OfferedGunAt(L);
    if (!gun) {
        Hide();
        SoundManager::GetInstance().ClickBtn();
        return;
    }
    if (sdk.HasVideo()) {
        // Both callbacks below start the music again, so a new way out of the video must do so
        // too.
        SoundManager::GetInstance().StopMusic();
        // The view may be gone when the video ends, so it is held by a reference that can come
        // back empty. The gun and level are captured by value, which ties the reward to this offer
        // even if the saved level has moved on.
        engine::ComponentRef<GetNewGunUIManager> self(this);
        const GunType won = *gun;
        // The first callback saves the gun and closes the offer; the second only restarts the
        // music and leaves the offer open for another try.
        QuillSdkExtension::ShowVideo(
            VideoSceneName::Revive,
            [self, won, L] {
                GameData& data = GameData::GetInstance();
                const std::string_view name = GunTypeName(won);
                // One write: the gun and the count of owned guns together, and only once
                // however many videos end.
                if (data.GetUnlockGunIndex(name) != 1) {
                    // The group lasts until the closing brace, so both setters have to stay inside
                    // this block.
                    const GameData::SaveGroup purchase;
                    data.SetUnlockGunIndex(name, 1);
                    data.SetWeaponNum(data.WeaponNum() + 1);
                }
                // Closing comes after the save, so the next step already finds the gun owned. The
                // gun is kept even if the view no longer exists.
                if (GetNewGunUIManager* offer = self.get()) offer->Hide();
                SoundManager::GetInstance().PlayMusic(1);
                QuillSdk::Instance().ShuShuDotEvent(ShuShuEventName::btnclick,
                                                    ShuShuFieldName::getweaponui_getweapon_video_complete, L);
            },
            [] { SoundManager::GetInstance().PlayMusic(1); });
    } else {
        // Without a video the offer stays open behind the tip, and the player can still decline.
        UIManager::GetInstance().OpenTipView("暂无广告！");
    }
    SoundManager::GetInstance().ClickBtn();
}

void GetNewGunUIManager::GoOn() {
    UIManager& ui = UIManager::GetInstance();
    // The skin view needs both a ready video and a skin offered at this level; otherwise the win
    // is completed straight away.
    if (QuillSdk::Instance().HasVideo() && GetSkinManager::OffersSkinAt(GameData::GetInstance().LevelNum())) {
        ui.OpenGetSkinView();
    } else {
        MapManager::GetInstance().Success();
    }
}

void GetNewGunUIManager::Hide() {
    // Once per offer: a second tap, or a video ending after a decline, goes nowhere.
    if (!gameObject().activeSelf()) return;
    GoOn();
    UIManager::GetInstance().HideGetNewGunView();
}

void GetNewGunUIManager::NoThanks() {
    // The gun is left locked, and the game goes on just as after accepting.
    Hide();
    SoundManager::GetInstance().ClickBtn();
}

void GetNewGunUIManager::LightAnimPlay() {
    if (engine::Animator* light = lightAnim.get()) light->Play(kLightState);
}

}  // namespace game
