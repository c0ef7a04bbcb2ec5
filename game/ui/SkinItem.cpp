/*
 * Shows one skin on a card of the skin screen and acts on its tap. Init fills the card, with
 * `isLock` true for a skin that can be worn and false for one still to be unlocked. SetUse then
 * either wears the skin or, once its level is passed, hands over to GetSkin for a video. Pictures
 * and names come from SkinUIManager, the bonus from GameManager's tables, and the worn index is
 * stored in GameData.
 */
#include "game/ui/SkinItem.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/DataTables.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/sdk/QuillSdk.h"
#include "game/sdk/QuillSdkExtension.h"
#include "game/ui/ScreenPictures.h"
#include "game/ui/ScreenText.h"
#include "game/ui/SkinUIManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<SkinItem>("SkinItem")
                            .Field("skinBg", &SkinItem::skinBg)
                            .Field("luck", &SkinItem::luck)
                            .Field("luckText", &SkinItem::luckText)
                            .Field("use", &SkinItem::use)
                            .Field("skinImg", &SkinItem::skinImg)
                            .Field("nameText", &SkinItem::nameText)
                            .Field("per", &SkinItem::per)
                            .Field("videoBtn", &SkinItem::videoBtn)
                            .Field("mLock", &SkinItem::mLock)
                            .Field("mSkinIndex", &SkinItem::mSkinIndex)
                            .Field("mGroupIndex", &SkinItem::mGroupIndex)
                            .Field("isHead", &SkinItem::isHead)
                            .Method("SetUse", &SkinItem::SetUse)
                            .Method("GetSkin", &SkinItem::GetSkin)
                            .Method("Default", &SkinItem::Default)
                            .NeedsOnField("per", engine::Needs().Child(SkinItem::kBonusText));

// Where the background sits: lowered on a card that is not worn, raised on the worn one.
constexpr glm::vec2 kBgResting(0, -8);
constexpr glm::vec2 kBgWorn(0, 8);

// Joins the ShowIf for an ObjectRef: this one takes a component and switches the whole object it
// sits on.
template <class C>
void ShowIf(const engine::ComponentRef<C>& ref, bool shown) {
    if (C* c = ref.get()) c->gameObject().SetActive(shown);
}
// Unlike the shared SetPicture, an empty name clears the picture: a card never keeps the
// picture of the skin it held before.
void PutPicture(engine::Image* image, const std::string& sprite) {
    if (!image) return;
    image->sprite = sprite;
    if (!sprite.empty()) image->SetNativeSize();
}

// The faces used here are 0 for a skin still to be unlocked, 1 for one that can be worn and 2 for
// the worn one. A face outside the table clears the picture but still moves the background.
void PlaceBackground(engine::Image* bg, const std::vector<std::string>& faces, int face, glm::vec2 at) {
    if (!bg) return;
    PutPicture(bg, Entry(faces, face));
    if (auto* rect = bg->gameObject().GetComponent<engine::RectTransform>()) rect->anchoredPosition = at;
}

int Bonus(bool head, int skinIndex) {
    const GameManager& manager = GameManager::GetInstance();
    const SkinTable& table = head ? manager.allHeadData : manager.allBodyData;
    const auto it = table.find(head ? HeadRowKey(skinIndex) : BodyRowKey(skinIndex));
    // A skin without a row counts as a bonus of 0, so the card still shows a number.
    return it == table.end() ? 0 : it->second.AddHp;
}
}  // namespace

// Body and head unlocks alternate by level: body 2 gives 2, head 2 gives 3, body 3 gives 4.
int SkinItem::Threshold(int skinIndex, bool head) { return 2 * skinIndex + (head ? 1 : 0) - 2; }

std::string SkinItem::LockText(int skinIndex, bool head) {
    // Body 1 has threshold 0, which would read as level 0, so it gets its own words.
    if (!head && skinIndex == 1) return "完成新手引导解锁";
    return "通过第" + std::to_string(Threshold(skinIndex, head)) + "关解锁";
}

void SkinItem::Init(int skinIndex, int groupIndex, int skinType, bool isLock) {
    mLock = isLock;
    mSkinIndex = skinIndex;
    mGroupIndex = groupIndex;
    // Type 0 is a head; any other value is treated as a body.
    isHead = skinType == 0;
    ShowIf(use, false);
    const SkinUIManager& screen = SkinUIManager::GetInstance();
    if (isLock) {
        ShowIf(nameText, true);
        ShowIf(per, true);
        ShowIf(videoBtn, false);
        ShowIf(luck, false);
        ShowIf(luckText, false);
        PlaceBackground(skinBg.get(), screen.skinBg, 1, kBgResting);
        PutPicture(skinImg.get(), Entry(isHead ? screen.headIcon : screen.bodyIcon, skinIndex));
        if (engine::GameObject* bonus = per ? per->Find(kBonusText) : nullptr)
            SetNumberText(bonus->GetComponent<engine::Text>(), Bonus(isHead, skinIndex));
        // Names are numbered with bodies and heads interleaved: index 3 gives 6 for the body and 7
        // for the head.
        if (engine::Text* name = nameText.get())
            name->SetText(screen.GetStringSkinName(isHead ? 2 * skinIndex + 1 : 2 * skinIndex));
    } else {
        ShowIf(nameText, false);
        ShowIf(per, false);
        ShowIf(videoBtn, false);
        ShowIf(luck, true);
        ShowIf(luckText, true);
        PlaceBackground(skinBg.get(), screen.skinBg, 0, kBgResting);
        PutPicture(skinImg.get(), Entry(isHead ? screen.headUnIcon : screen.bodyUnIcon, skinIndex));
        if (engine::Text* condition = luckText.get()) condition->SetText(LockText(skinIndex, isHead));
        // Strictly greater: with a threshold of 4, level number 4 still shows the condition and 5
        // swaps it for the video button.
        if (GameData::GetInstance().LevelNum() > Threshold(skinIndex, isHead)) {
            ShowIf(luck, false);
            ShowIf(luckText, false);
            ShowIf(videoBtn, true);
        }
    }
}

void SkinItem::SetUse() {
    const int k = mSkinIndex;
    if (!mLock) {
        // The same test as in Init, so a tap starts the video only when the card shows its button;
        // before that it does nothing.
        if (GameData::GetInstance().LevelNum() > Threshold(k, isHead)) GetSkin();
        return;
    }
    SkinUIManager& screen = SkinUIManager::GetInstance();
    screen.ChangeIndex(k, mGroupIndex, isHead);
    // Comes after ChangeIndex, so this card ends with the worn look whatever that call does to the
    // cards.
    ShowWorn();
    GameData& data = GameData::GetInstance();
    QuillSdk& sdk = QuillSdk::Instance();
    if (isHead) {
        // Stored before WearOnCharacter and RecomputeHitPoints, which are not told the index.
        data.SetHeadIndex(k);
        SkinUIManager::WearOnCharacter(true);
        sdk.ShuShuDotEvent(ShuShuEventName::btnclick, ShuShuFieldName::skinheadindex, k);
        screen.SetSkinName(2 * k + 1);
    } else {
        data.SetBodyIndex(k);
        screen.SetSkinName(2 * k);
        SkinUIManager::WearOnCharacter(false);
        sdk.ShuShuDotEvent(ShuShuEventName::btnclick, ShuShuFieldName::skinbodyindex, k);
    }
    SkinUIManager::RecomputeHitPoints();
}

void SkinItem::ShowWorn() {
    ShowIf(use, true);
    PlaceBackground(skinBg.get(), SkinUIManager::GetInstance().skinBg, 2, kBgWorn);
}

// Puts back the look Init gives a wearable card, so it suits only cards whose `mLock` is true.
void SkinItem::Default() {
    ShowIf(use, false);
    PlaceBackground(skinBg.get(), SkinUIManager::GetInstance().skinBg, 1, kBgResting);
}

void SkinItem::GetSkin() {
    const int k = mSkinIndex;
    const bool head = isHead;
    QuillSdk& sdk = QuillSdk::Instance();
    sdk.ShuShuDotEvent(ShuShuEventName::btnclick, ShuShuFieldName::skinui_getskin_video, k);
    // Checked before the music stops, so the path without a video has nothing to restart.
    if (!sdk.HasVideo()) {
        UIManager::GetInstance().OpenTipView("暂无广告！");
        return;
    }
    SoundManager::GetInstance().StopMusic();
    // The card may hold another skin by the time the video ends (the lists are laid out at
    // every opening): the skin is carried by value.
    QuillSdkExtension::ShowVideo(
        VideoSceneName::SkinUI,
        [k, head] {
            // The callback fetches the managers again and does not capture `this`, so it does not
            // depend on the card. Both callbacks restart the music stopped above, but only this
            // one grants the skin.
            SkinUIManager::GetInstance().GrantSkin(k, head);
            QuillSdk::Instance().ShuShuDotEvent(ShuShuEventName::btnclick,
                                                ShuShuFieldName::skinui_getskin_video_complete,
                                                std::string(head ? "Head" : "Body") + std::to_string(k));
            SoundManager::GetInstance().PlayMusic(1);
        },
        [] { SoundManager::GetInstance().PlayMusic(1); });
}

}  // namespace game
