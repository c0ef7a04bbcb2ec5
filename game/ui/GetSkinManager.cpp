/*
 * Turns the level count into one skin to offer and carries the offer through to its end. Showing
 * the screen works the offer out for the pictures, and the video button works it out again from
 * the same count. The reward callback saves the skin as won and worn, has the skin list laid out,
 * and then leaves through Return(), the same exit the decline button takes. OffersSkinAt() is the
 * test to make before opening, since OnShow() checks neither range nor ownership.
 */
#include "game/ui/GetSkinManager.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/level/MapManager.h"
#include "game/sdk/QuillSdk.h"
#include "game/sdk/QuillSdkExtension.h"
#include "game/ui/SkinUIManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<GetSkinManager>("GetSkinManager")
                            .Field("rewardImg", &GetSkinManager::rewardImg)
                            .Field("rewardSkinName", &GetSkinManager::rewardSkinName)
                            .Field("lightAnim", &GetSkinManager::lightAnim)
                            .Field("skinIndex", &GetSkinManager::skinIndex)
                            .Method("GetReward", &GetSkinManager::GetReward)
                            .Method("Return", &GetSkinManager::Return)
                            .Method("LightAnimPlay", &GetSkinManager::LightAnimPlay)
                            .NeedsAnimator({}, {}, {GetSkinManager::kShowState}, {"LightAnimPlay"})
                            .NeedsOnField("lightAnim", engine::Needs().States({GetSkinManager::kLightState}));

// The last level count with a skin to offer: head 19.
constexpr int kLastOfferLevel = 2 * (SkinUIManager::kSkinCount - 1);

// An unset image or an index outside the table leaves the old picture in place. The size is set
// after the sprite because it follows from the new picture.
void SetPicture(engine::Image* image, const std::vector<std::string>& table, int index) {
    if (!image || index < 0 || index >= static_cast<int>(table.size())) return;
    image->sprite = table[static_cast<size_t>(index)];
    image->SetNativeSize();
}

// Heads and bodies have separate unlock records, so the same index can be owned as one and not as
// the other.
bool Owned(const GetSkinManager::Offer& offer) {
    GameData& data = GameData::GetInstance();
    return (offer.isHead ? data.GetUnlockHeadIndex(offer.skinIndex) : data.GetUnlockBodyIndex(offer.skinIndex)) == 1;
}
}  // namespace

// Counts 1, 2, 3 give body 1, head 1, body 2; count 37 gives body 19 and 38 gives head 19.
GetSkinManager::Offer GetSkinManager::OfferAt(int levelNum) {
    if (levelNum % 2 != 0) return {(levelNum + 1) / 2, false};
    return {levelNum / 2, true};
}

bool GetSkinManager::OffersSkinAt(int levelNum) {
    // The range is tested first, so that Owned() is never asked about a skin outside the offers.
    if (levelNum < 1 || levelNum > kLastOfferLevel) return false;
    return !Owned(OfferAt(levelNum));
}

void GetSkinManager::OnShow() {
    if (auto* anim = GetComponent<engine::Animator>()) anim->Play(kShowState);
    const int L = GameData::GetInstance().LevelNum();
    const Offer offer = OfferAt(L);
    skinIndex = offer.skinIndex;
    const SkinUIManager& skins = SkinUIManager::GetInstance();
    SetPicture(rewardImg.get(), offer.isHead ? skins.headIcon : skins.bodyIcon, skinIndex);
    // Name pictures follow the order of the offers, not the skin index: body 1 (L = 1) uses entry
    // 2, head 1 (L = 2) entry 3.
    SetPicture(rewardSkinName.get(), UIManager::GetInstance().SkinName, L + 1);
    QuillSdk& sdk = QuillSdk::Instance();
    if (sdk.HasInters()) QuillSdkExtension::ShowInters(IntersSceneName::Skin);
    sdk.ShowBanner(BannerType::Bottom);
}

void GetSkinManager::GetReward() {
    QuillSdk& sdk = QuillSdk::Instance();
    sdk.ShuShuDotEvent(ShuShuEventName::btnclick, ShuShuFieldName::getskin_click, skinIndex);
    // Taken from the level count again because skinIndex alone does not tell a head from a body.
    const Offer offer = OfferAt(GameData::GetInstance().LevelNum());
    // Already won on the skins screen: nothing left to watch a video for.
    if (Owned(offer)) {
        Return();
        return;
    }
    if (!sdk.HasVideo()) {
        UIManager::GetInstance().OpenTipView("暂无广告！");
        return;
    }
    // Both callbacks below start the music again; the second does nothing else, so the offer then
    // stays open without a reward.
    SoundManager::GetInstance().StopMusic();
    // The callback may run after the screen is gone. It reaches the screen only through this
    // checked reference and holds the offer by value, so the skin is granted either way.
    engine::ComponentRef<GetSkinManager> self(this);
    QuillSdkExtension::ShowVideo(
        VideoSceneName::Revive,
        [self, offer] {
            GameData& data = GameData::GetInstance();
            {
                // The inner braces end this object's life once the unlock and the wearing are both
                // written, before the event is sent and the list laid out.
                const GameData::SaveGroup won;
                if (offer.isHead) {
                    data.SetUnlockHeadIndex(offer.skinIndex, 1);
                    data.SetHeadIndex(offer.skinIndex);
                } else {
                    data.SetUnlockBodyIndex(offer.skinIndex, 1);
                    data.SetBodyIndex(offer.skinIndex);
                }
            }
            QuillSdk::Instance().ShuShuDotEvent(ShuShuEventName::video, ShuShuFieldName::getskin_video,
                                                std::string(offer.isHead ? "Head" : "Body") +
                                                    std::to_string(offer.skinIndex));
            // Laying the list out wears the skin through its card, hit points included.
            SkinUIManager& skins = SkinUIManager::GetInstance();
            if (offer.isHead)
                skins.SetHeadGroup();
            else
                skins.SetBodyGroup();
            if (GetSkinManager* screen = self.get()) screen->Return();
            SoundManager::GetInstance().PlayMusic(1);
        },
        [] { SoundManager::GetInstance().PlayMusic(1); });
}

void GetSkinManager::Return() {
    UIManager::GetInstance().HideGetSkinView();
    MapManager::GetInstance().Success();
    SoundManager::GetInstance().ClickBtn();
}

void GetSkinManager::LightAnimPlay() {
    if (engine::Animator* light = lightAnim.get()) light->Play(kLightState);
}

}  // namespace game
