/*
 * Fills the head and body card lists from the saved game and keeps the preview, the character and
 * the name picture in step with the skins worn. Showing the screen lays out both lists, then opens
 * the head tab. Per list, the `before` members remember which skin the preview shows and where its
 * card sits; ChangeIndex uses them to undo the last choice before it stores the new one. A skin
 * won by video enters through GrantSkin, which must save first, because the layout reads ownership
 * and the worn index back from GameData.
 */
#include "game/ui/SkinUIManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/player/MoveController.h"
#include "game/player/SkinController.h"
#include "game/sdk/QuillSdk.h"
#include "game/ui/ScreenText.h"
#include "game/ui/SkinItem.h"
#include "game/ui/UIManager.h"

namespace game {

// Filled by OnCreate and cleared by OnDestroyed, so it is null until a screen component exists.
SkinUIManager* SkinUIManager::_instance = nullptr;
bool SkinUIManager::quietShow = false;

namespace {
const bool registered = engine::RegisterComponent<SkinUIManager>("SkinUIManager")
                            .Field("skinBg", &SkinUIManager::skinBg)
                            .Field("skinBtnBg", &SkinUIManager::skinBtnBg)
                            .Field("skinTypeIcon", &SkinUIManager::skinTypeIcon)
                            .Field("headIcon", &SkinUIManager::headIcon)
                            .Field("headUnIcon", &SkinUIManager::headUnIcon)
                            .Field("headBtn", &SkinUIManager::headBtn)
                            .Field("bodyIcon", &SkinUIManager::bodyIcon)
                            .Field("bodyUnIcon", &SkinUIManager::bodyUnIcon)
                            .Field("bodyBtn", &SkinUIManager::bodyBtn)
                            .Field("skinModel", &SkinUIManager::skinModel)
                            .Field("skinHeadGroup", &SkinUIManager::skinHeadGroup)
                            .Field("skinHeadScroll", &SkinUIManager::skinHeadScroll)
                            .Field("skinBodyGroup", &SkinUIManager::skinBodyGroup)
                            .Field("skinBodyScroll", &SkinUIManager::skinBodyScroll)
                            .Field("goldNum", &SkinUIManager::goldNum)
                            .Field("diamondNum", &SkinUIManager::diamondNum)
                            .Field("skinName", &SkinUIManager::skinName)
                            .Field("beforeHeadIndex", &SkinUIManager::beforeHeadIndex)
                            .Field("beforeHeadGroupIndex", &SkinUIManager::beforeHeadGroupIndex)
                            .Field("beforeBodyIndex", &SkinUIManager::beforeBodyIndex)
                            .Field("beforeBodyGroupIndex", &SkinUIManager::beforeBodyGroupIndex)
                            .Field("skinNameText", &SkinUIManager::skinNameText)
                            .Method("SetBodyGroup", &SkinUIManager::SetBodyGroup)
                            .Method("SetHeadGroup", &SkinUIManager::SetHeadGroup)
                            .Method("OpenHeadGroup", &SkinUIManager::OpenHeadGroup)
                            .Method("OpenBodyGroup", &SkinUIManager::OpenBodyGroup)
                            .Method("SetSkinName", &SkinUIManager::SetSkinName)
                            .Method("ShowMoney", &SkinUIManager::ShowMoney)
                            .Method("ReturnBack", &SkinUIManager::ReturnBack)
                            .NeedsOnField("headBtn", engine::Needs().Child(SkinUIManager::kTabIcon))
                            .NeedsOnField("bodyBtn", engine::Needs().Child(SkinUIManager::kTabIcon));

constexpr const char* kPreviewName = "UIShowModel";

// Both -1 and 20 give 0, so the result can index a list or the preview without another check.
int ValidSkinIndex(int index) { return index >= 0 && index < SkinUIManager::kSkinCount ? index : 0; }

void ShowIf(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// A tab: its face, its size, and its child kTabIcon with the icon at a height.
void DressTab(engine::GameObject* tab, const std::vector<std::string>& faces, size_t face,
              const std::vector<std::string>& icons, size_t icon, glm::vec2 size, glm::vec2 iconAt) {
    if (!tab) return;
    // A picture table too short for the index leaves the current sprite in place; the size below
    // is still applied.
    if (auto* image = tab->GetComponent<engine::Image>(); image && face < faces.size()) image->sprite = faces[face];
    if (auto* rect = tab->GetComponent<engine::RectTransform>()) rect->sizeDelta = size;
    engine::GameObject* iconObject = tab->Find(SkinUIManager::kTabIcon);
    if (!iconObject) return;
    if (auto* image = iconObject->GetComponent<engine::Image>(); image && icon < icons.size()) image->sprite = icons[icon];
    if (auto* rect = iconObject->GetComponent<engine::RectTransform>()) rect->anchoredPosition = iconAt;
}
}  // namespace

SkinUIManager& SkinUIManager::GetInstance() {
    // AddComponent has to run OnCreate before it returns, since that is what fills _instance for
    // the dereference below.
    if (!_instance) engine::World::Current().CreateObject("SkinUIManager").AddComponent<SkinUIManager>();
    return *_instance;
}

void SkinUIManager::OnCreate() {
    _instance = this;
    // Replaces whatever the registered skinModel field was given, so the lookup by name decides
    // which model is used.
    skinModel = world().Find(kPreviewName);
    // The preview starts from a known look: the bodies and heads at the list positions the
    // screen believes it shows, everything else hidden.
    if (engine::GameObject* model = skinModel.get())
        for (size_t i = 0; i < model->childCount(); ++i)
            model->child(i)->SetActive(static_cast<int>(i) == beforeBodyIndex ||
                                       static_cast<int>(i) == beforeHeadIndex + kHeadChildOffset);
}

void SkinUIManager::OnDestroyed() {
    // If a newer screen has already taken over the pointer, destroying the older one must not
    // clear it.
    if (_instance == this) _instance = nullptr;
}

void SkinUIManager::OnShow() {
    // Both lists are laid out whichever tab opens: the preview wears a body and a head together,
    // and the hidden list must be ready when its tab is tapped.
    SetBodyGroup();
    SetHeadGroup();
    if (quietShow) {
        // The start-up layout: the head tab as every opening shows it, and nothing heard or
        // reported, since no player opened anything.
        ShowTab(true);
        ShowMoney();
        return;
    }
    // Does what ShowTab(true) does above and adds the click sound, which is why the quiet branch
    // calls ShowTab directly.
    OpenHeadGroup();
    ShowMoney();
    QuillSdk& sdk = QuillSdk::Instance();
    sdk.ShuShuDotEvent(ShuShuEventName::uishow, ShuShuFieldName::skinui, std::string("1"));
    sdk.HideBanner();
}

int SkinUIManager::WornHeadIndex() { return ValidSkinIndex(GameData::GetInstance().HeadIndex()); }
int SkinUIManager::WornBodyIndex() { return ValidSkinIndex(GameData::GetInstance().BodyIndex()); }

// Takes a place in the list, not a skin index: with heads 0 and 5 owned, place 1 holds head 5. A
// missing list, a place past its children or a child without a SkinItem gives nullptr, so callers
// must test the result.
SkinItem* SkinUIManager::CardAt(bool isHead, int groupIndex) const {
    engine::GameObject* group = (isHead ? skinHeadGroup : skinBodyGroup).get();
    if (!group || groupIndex < 0 || groupIndex >= static_cast<int>(group->childCount())) return nullptr;
    return group->child(static_cast<size_t>(groupIndex))->GetComponent<SkinItem>();
}

void SkinUIManager::SetBodyGroup() { LayOutGroup(false, true); }
void SkinUIManager::SetHeadGroup() { LayOutGroup(true, true); }

// Goes over the 20 skins twice while `place` keeps counting across both passes. With heads 0, 3
// and 7 owned, these take places 0, 1 and 2, and the locked heads 1, 2 and 4 follow at 3, 4 and 5.
// A skin's place therefore changes whenever one with a lower index is won.
void SkinUIManager::LayOutGroup(bool isHead, bool wearThroughSetUse) {
    GameData& data = GameData::GetInstance();
    const int worn = isHead ? WornHeadIndex() : WornBodyIndex();
    const int offset = isHead ? kHeadChildOffset : 0;
    const int skinType = isHead ? 0 : 1;
    int place = 0;
    // Owned skins take the first cards, in index order.
    for (int k = 0; k < kSkinCount; ++k) {
        // Any flag other than 1 counts as locked. The second pass tests the exact opposite, so the
        // two must change together or a skin would get two cards or none.
        if ((isHead ? data.GetUnlockHeadIndex(k) : data.GetUnlockBodyIndex(k)) != 1) continue;
        SkinItem* card = CardAt(isHead, place);
        if (card) card->Init(k, place, skinType, true);
        // Reached for owned skins only. If the saved worn skin is not owned, the preview and the
        // remembered places stay as they were.
        if (k == worn) {
            int& before = isHead ? beforeHeadIndex : beforeBodyIndex;
            // Hide first, then show: when the worn skin is the one already on the preview, both
            // calls hit the same child and the later one has to win.
            ShowPreviewChild(before + offset, false);
            // The remembered skin and place are moved to this card before it is put on.
            // ChangeIndex resets the card at the remembered place, and after a new layout the old
            // place may belong to another skin, even one that is locked and must not be shown as
            // owned.
            before = k;
            (isHead ? beforeHeadGroupIndex : beforeBodyGroupIndex) = place;
            ShowPreviewChild(k + offset, true);
            if (card) {
                if (wearThroughSetUse) {
                    card->SetUse();
                } else {
                    // ChangeIndex calls Default on the card at the remembered place, which by now
                    // is this very card, so ShowWorn has to come after it or the worn sign would
                    // be lost.
                    ChangeIndex(k, place, isHead);
                    card->ShowWorn();
                }
            }
        }
        // Counts up even when the list has no card at this place, so a list with too few children
        // just drops the last skins.
        ++place;
    }
    // The locked ones follow.
    for (int k = 0; k < kSkinCount; ++k) {
        if ((isHead ? data.GetUnlockHeadIndex(k) : data.GetUnlockBodyIndex(k)) == 1) continue;
        if (SkinItem* card = CardAt(isHead, place)) card->Init(k, place, skinType, false);
        ++place;
    }
    // The row is placed now, not at the list's first late frame: a list shown by a tab (or the
    // screen's first opening) is drawn, and tapped, where it will stay.
    if (engine::GameObject* group = (isHead ? skinHeadGroup : skinBodyGroup).get())
        if (auto* row = group->GetComponent<engine::HorizontalLayout>()) row->Layout();
}

// Takes a child number of the model, with the offset already added: body 5 is child 5, head 5 is
// child 25. A missing model or a number out of range does nothing.
void SkinUIManager::ShowPreviewChild(int child, bool shown) {
    engine::GameObject* model = skinModel.get();
    if (!model || child < 0 || child >= static_cast<int>(model->childCount())) return;
    model->child(static_cast<size_t>(child))->SetActive(shown);
}

// Undoes the old choice while the `before` values still name it, then overwrites them through the
// references. Going from head 3 at place 1 to head 7 at place 2 hides child 23, resets card 1 and
// shows child 27. It neither saves the choice nor marks the new card as worn; that is left to the
// caller.
void SkinUIManager::ChangeIndex(int skinindex, int groupIndex, bool isHead) {
    int& before = isHead ? beforeHeadIndex : beforeBodyIndex;
    int& beforeGroup = isHead ? beforeHeadGroupIndex : beforeBodyGroupIndex;
    const int offset = isHead ? kHeadChildOffset : 0;
    ShowPreviewChild(before + offset, false);
    if (SkinItem* card = CardAt(isHead, beforeGroup)) card->Default();
    before = skinindex;
    beforeGroup = groupIndex;
    ShowPreviewChild(skinindex + offset, true);
}

void SkinUIManager::ShowTab(bool head) {
    ShowIf(skinHeadScroll.get(), head);
    ShowIf(skinBodyScroll.get(), !head);
    const glm::vec2 selected(300, 104), idle(300, 118);
    const glm::vec2 selectedIcon(0, -3.3f), idleIcon(0, 6);
    // The icon table holds a selected and an unselected picture per tab: with the head tab open,
    // the head button takes icon 0 and the body button icon 3; with the body tab open, they take 1
    // and 2.
    DressTab(headBtn.get(), skinBtnBg, head ? 1 : 0, skinTypeIcon, head ? 0 : 1, head ? selected : idle,
             head ? selectedIcon : idleIcon);
    DressTab(bodyBtn.get(), skinBtnBg, head ? 0 : 1, skinTypeIcon, head ? 3 : 2, head ? idle : selected,
             head ? idleIcon : selectedIcon);
    // Name pictures alternate body and head: body 4 is entry 8 and head 4 is entry 9.
    SetSkinName(head ? 2 * WornHeadIndex() + 1 : 2 * WornBodyIndex());
}

void SkinUIManager::OpenHeadGroup() {
    ShowTab(true);
    SoundManager::GetInstance().ClickBtn();
}

void SkinUIManager::OpenBodyGroup() {
    ShowTab(false);
    SoundManager::GetInstance().ClickBtn();
}

// Expects an entry of the alternating name table, not a plain skin index. An entry outside the
// table keeps the previous picture.
void SkinUIManager::SetSkinName(int skinIndex) {
    engine::Image* image = skinName.get();
    const std::vector<std::string>& names = UIManager::GetInstance().SkinName;
    if (!image || skinIndex < 0 || skinIndex >= static_cast<int>(names.size())) return;
    image->sprite = names[static_cast<size_t>(skinIndex)];
    // Must follow the sprite change, because the size is taken from the picture now set.
    image->SetNativeSize();
}

std::string SkinUIManager::GetStringSkinName(int skinIndex) const {
    if (skinIndex < 0 || skinIndex >= static_cast<int>(skinNameText.size())) return {};
    return skinNameText[static_cast<size_t>(skinIndex)];
}

void SkinUIManager::ShowMoney() {
    GameData& data = GameData::GetInstance();
    SetNumberText(goldNum.get(), data.Money());
    SetNumberText(diamondNum.get(), data.Diamond());
}

void SkinUIManager::ReturnBack() {
    UIManager::GetInstance().HideSkinView();
    SoundManager::GetInstance().ClickBtn();
    // Brings back the banner that OnShow hid.
    QuillSdk::Instance().ShowBanner(BannerType::Bottom);
}

void SkinUIManager::GrantSkin(int skinIndex, bool isHead) {
    GameData& data = GameData::GetInstance();
    {
        // Lives to the end of this block, so the ownership flag and the worn index are written
        // within one group, and the group is closed before the lists are read again.
        const GameData::SaveGroup won;
        if (isHead) {
            data.SetUnlockHeadIndex(skinIndex, 1);
            data.SetHeadIndex(skinIndex);
        } else {
            data.SetUnlockBodyIndex(skinIndex, 1);
            data.SetBodyIndex(skinIndex);
        }
    }
    SetSkinName(isHead ? 2 * skinIndex + 1 : 2 * skinIndex);
    // The saved index already names the new skin, so the layout finds it owned and worn. Winning
    // head 1 while 0 and 3 are owned puts it at place 1 and moves head 3 to place 2. Passing false
    // keeps the card's SetUse out of this path; the character is dressed by the next call instead.
    LayOutGroup(isHead, false);
    WearOnCharacter(isHead);
    // The bonus counts at once, as when an owned skin is put on.
    RecomputeHitPoints();
}

// No index is passed on to the character, so the choice must be saved before this is called.
// Without a manager, a player or a SkinController it does nothing.
void SkinUIManager::WearOnCharacter(bool isHead) {
    GameManager* manager = GameManager::instance;
    engine::GameObject* player = manager ? manager->Player.get() : nullptr;
    if (!player) return;
    if (auto* skin = player->GetComponent<SkinController>()) {
        if (isHead)
            skin->SetHead();
        else
            skin->SetBody();
    }
}

void SkinUIManager::RecomputeHitPoints() {
    if (MoveController* move = GameManager::PlayerController()) move->InitPro();
}

}  // namespace game
