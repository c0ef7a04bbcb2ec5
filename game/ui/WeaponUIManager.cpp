/*
 * Runs the weapons screen: the slot tabs, the list of gun cards, the preview model and the
 * scrolling between cards. OnShow rebuilds it from the save, and OnHide gives the preview back to
 * the soldier. Two values tie it to the cards: weaponIndex, the open slot, and beforeGunName, the
 * selected gun, which is empty while an empty slot is open. SetWeaponIndex changes the slot and
 * reselects; a card's tap calls back into ReSetBeforeGun and SetSkinModelWeapon to finish an
 * exchange. A card's position in the list is its GunType value, and much of the code indexes by
 * it.
 */
#include "game/ui/WeaponUIManager.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GunTypes.h"
#include "game/player/MoveController.h"
#include "game/player/SoldierNames.h"
#include "game/sdk/QuillSdk.h"
#include "game/ui/ScreenPictures.h"
#include "game/ui/ScreenText.h"
#include "game/ui/SkinUIManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/WeaponItem.h"
#include "game/ui/WeaponLevelUp.h"

namespace game {

// Set by OnCreate and cleared by OnDestroyed. Code that merely wants to refresh an existing screen
// tests this pointer, because GetInstance makes one.
WeaponUIManager* WeaponUIManager::_instance = nullptr;

namespace {
const bool registered = engine::RegisterComponent<WeaponUIManager>("WeaponUIManager")
                            .Field("goldNum", &WeaponUIManager::goldNum)
                            .Field("diamondNum", &WeaponUIManager::diamondNum)
                            .Field("weaponNameImg", &WeaponUIManager::weaponNameImg)
                            .Field("weaponIconAnim", &WeaponUIManager::weaponIconAnim)
                            .Field("GunLevelUp", &WeaponUIManager::GunLevelUp)
                            .Field("skinModel", &WeaponUIManager::skinModel)
                            .Field("skinModelWeapon", &WeaponUIManager::skinModelWeapon)
                            .Field("weaponContent", &WeaponUIManager::weaponContent)
                            .Field("weaponScroll", &WeaponUIManager::weaponScroll)
                            .Field("beforeGunName", &WeaponUIManager::beforeGunName)
                            .Field("weaponIndex", &WeaponUIManager::weaponIndex)
                            .Field("weaponIndexBtn", &WeaponUIManager::weaponIndexBtn)
                            .Field("weaponIndexImgs", &WeaponUIManager::weaponIndexImgs)
                            .Field("weaponNumberImgs", &WeaponUIManager::weaponNumberImgs)
                            .Field("weaponEquipMsgImgs", &WeaponUIManager::weaponEquipMsgImgs)
                            .Field("weaponSpecialProImgs", &WeaponUIManager::weaponSpecialProImgs)
                            .Method("SetWeaponIndex", &WeaponUIManager::SetWeaponIndex)
                            .Method("SetWeaponIndex0", &WeaponUIManager::SetWeaponIndex0)
                            .Method("SetWeaponIndex1", &WeaponUIManager::SetWeaponIndex1)
                            .Method("SetWeaponIndex2", &WeaponUIManager::SetWeaponIndex2)
                            .Method("SetWeaponIndex3", &WeaponUIManager::SetWeaponIndex3)
                            .Method("ShowMoney", &WeaponUIManager::ShowMoney)
                            .Method("HideWeaponLevelUp", &WeaponUIManager::HideWeaponLevelUp)
                            .Method("Return", &WeaponUIManager::Return)
                            .NeedsOnField("weaponIconAnim", engine::Needs().States({WeaponUIManager::kLightState}))
                            .NeedsOnField("weaponIndexBtn", engine::Needs().Child(WeaponUIManager::kTabNumber));

constexpr const char* kPreviewName = "UIShowModel";
constexpr const char* kPreviewGunHolder = "Weapons";
constexpr int kPreviewSkinChildren = 40;  // bodies 0..19, heads 20..39
// Relies on the grenade launcher having the highest value among the guns a card can show; it caps
// the list in OnShow.
constexpr int kCharacterGunCount = static_cast<int>(GunType::GrenadeDefault) + 1;

}  // namespace

// Depends on OnCreate having run by the time AddComponent returns, since the pointer is
// dereferenced at once. A screen made this way has no template references, which is one reason the
// methods check theirs for null.
WeaponUIManager& WeaponUIManager::GetInstance() {
    if (!_instance) engine::World::Current().CreateObject("WeaponUIManager").AddComponent<WeaponUIManager>();
    return *_instance;
}

void WeaponUIManager::OnCreate() {
    _instance = this;
    skinModel = world().Find(kPreviewName);
    if (engine::GameObject* model = skinModel.get()) skinModelWeapon = model->Find(kPreviewGunHolder);
}

void WeaponUIManager::OnDestroyed() {
    // The test keeps a newer screen registered when an older one is destroyed after it.
    if (_instance == this) _instance = nullptr;
}

void WeaponUIManager::OnShow() {
    GameData& data = GameData::GetInstance();
    // The preview's gun holder may join the model after the screen was made.
    if (!skinModelWeapon)
        if (engine::GameObject* model = skinModel.get()) skinModelWeapon = model->Find(kPreviewGunHolder);
    ShowMoney();
    // Resets the open slot to 0 and must come before the cards, because SetUseGun equips the gun
    // in hand into weaponIndex.
    InitWeaponIndex();
    if (engine::Animator* light = weaponIconAnim.get()) light->Play(kLightState);
    HideWeaponLevelUp();

    const std::array<std::string, GameData::kGunSlotCount> slots = data.GetUseGunIndex();
    // With a gun holder the preview shows the gun alone; without one, the soldier stays.
    if (engine::GameObject* holder = skinModelWeapon.get()) {
        ShowWornSkins(false);
        holder->SetActive(true);
    }
    SetSkinModelWeapon(slots[0]);

    const std::string& inHand = data.UseGunName();
    engine::GameObject* content = weaponContent.get();
    const int cards = content ? static_cast<int>(content->childCount()) : 0;
    // The last index shown, not a count: a LevelNum of 3 shows cards 0 to 3 if the list is long
    // enough. With no cards it is -1 or less and the loop does not run.
    const int listed = std::min({data.LevelNum(), cards - 1, kCharacterGunCount - 1});
    for (int i = 0; i < cards; ++i) {
        engine::GameObject* cardObject = content->child(static_cast<size_t>(i));
        cardObject->SetActive(i <= listed);
        if (i > listed) continue;
        WeaponItem* card = cardObject->GetComponent<WeaponItem>();
        if (!card) continue;
        // Holds as long as the cards stand in GunType order; moving one in the list would give it
        // another gun.
        const std::string name(GunTypeName(static_cast<GunType>(i)));
        card->Init(name);
        // Clears what an earlier opening left, so that the test after the slot loop sees just this
        // opening's result.
        card->isUse = false;
        if (inHand == name) {
            card->SetUseGun();
            ScrollToCard(i);
        } else {
            card->Default();
        }
        // The saved slots have the last word, even over the slot SetUseGun has just given the gun
        // in hand. The first match wins, so a name found twice shows its lower slot.
        for (int j = 0; j < kSlotCount; ++j) {
            if (slots[static_cast<size_t>(j)] != name) continue;
            card->SetEquip(j);
            break;
        }
        // Resets useIndex as well as the label; a stale index would make SetWeaponIndex select a
        // gun that sits in no slot.
        if (!card->isUse) card->NoEquip();
    }
    // SetUseGun has normally set this already; the line also covers a gun in hand that has no
    // listed card.
    beforeGunName = inHand;

    QuillSdk& sdk = QuillSdk::Instance();
    sdk.ShuShuDotEvent(ShuShuEventName::uishow, ShuShuFieldName::weaponui, std::string("1"));
    sdk.HideBanner();
}

void WeaponUIManager::OnHide() {
    // Ends a card slide still running when the screen closes.
    StopAllSequences();
    // The preview goes back to the soldier alone, as the skins screen shows him: the holder
    // stands where the figure's chest is, not in his hand. It keeps the gun in hand chosen for
    // the next opening.
    engine::GameObject* holder = skinModelWeapon.get();
    // Matches OnShow: without a holder the soldier was not hidden, so there is nothing to put
    // back.
    if (!holder) return;
    SetSkinModelWeapon(GameData::GetInstance().UseGunName());
    holder->SetActive(false);
    ShowWornSkins(true);
}

// With shown false it hides the figure's parts; with true it lights one body and one head and
// hides the others.
void WeaponUIManager::ShowWornSkins(bool shown) {
    engine::GameObject* model = skinModel.get();
    if (!model) return;
    int body = SkinUIManager::WornBodyIndex();
    int head = SkinUIManager::WornHeadIndex();
    // If the skins screen exists, its own indexes replace the worn ones. The pointer is tested so
    // that asking does not create that screen.
    if (const SkinUIManager* skins = SkinUIManager::_instance) {
        body = skins->beforeBodyIndex;
        head = skins->beforeHeadIndex;
    }
    const int count = std::min(static_cast<int>(model->childCount()), kPreviewSkinChildren);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* part = model->child(static_cast<size_t>(i));
        // The holder may be among these children, and its visibility is set separately by OnShow
        // and OnHide.
        if (part == skinModelWeapon.get()) continue;
        // Head indexes count from the first head, while heads stand after the bodies in the model,
        // hence the offset.
        part->SetActive(shown && (i == body || i == head + SkinUIManager::kHeadChildOffset));
    }
}

void WeaponUIManager::ShowMoney() {
    GameData& data = GameData::GetInstance();
    SetNumberText(goldNum.get(), data.Money());
    SetNumberText(diamondNum.get(), data.Diamond());
}

// face 1 is the open tab and 0 a closed one. The number pictures run in blocks: k for a closed
// tab, k + 4 for the open one and 8 for a slot not owned, so slot 2 uses 2 or 6.
void WeaponUIManager::DressTab(int k, int face, int number) {
    if (k < 0 || k >= static_cast<int>(weaponIndexBtn.size())) return;
    engine::Image* tab = weaponIndexBtn[static_cast<size_t>(k)].get();
    if (!tab) return;
    SetPicture(tab, Entry(weaponIndexImgs, face));
    if (engine::GameObject* num = tab->gameObject().Find(kTabNumber))
        if (auto* image = num->GetComponent<engine::Image>()) SetPicture(image, Entry(weaponNumberImgs, number));
}

void WeaponUIManager::InitWeaponIndex() {
    weaponIndex = 0;
    const int owned = GameData::GetInstance().WeaponNum();
    DressTab(0, 1, 4);
    // Slot k is owned when k is below WeaponNum: with 2 owned, tab 1 gets number 1 and tab 2 gets
    // picture 8. Tab 0 is dressed as owned without a test.
    for (int k = 1; k < kSlotCount; ++k) DressTab(k, 0, k < owned ? k : 8);
}

// Opens another slot's tab. Slots not owned, numbers out of range and the tab already open are
// ignored without a click sound.
void WeaponUIManager::SetWeaponIndex(int weaIndex) {
    if (weaIndex == weaponIndex || weaIndex < 0 || weaIndex >= kSlotCount ||
        weaIndex >= GameData::GetInstance().WeaponNum())
        return;
    // Uses the old weaponIndex, as does the loop below, so both have to come before it changes.
    DressTab(weaponIndex, 0, weaponIndex);
    engine::GameObject* content = weaponContent.get();
    const int cards = content ? static_cast<int>(content->childCount()) : 0;
    // Deselects the old slot's card, which keeps its slot. Hidden cards are skipped because they
    // may still hold a useIndex from an earlier opening.
    for (int i = 0; i < cards; ++i)
        if (WeaponItem* card = CardAt(i); card && card->gameObject().activeSelf() && card->useIndex == weaponIndex)
            card->Default();
    // Must be set before SetUseGun below, which equips the card into this slot.
    weaponIndex = weaIndex;
    DressTab(weaIndex, 1, weaIndex + 4);
    // An empty slot selects no card: no gun hands the slot over when one is chosen.
    beforeGunName.clear();
    for (int i = 0; i < cards; ++i)
        if (WeaponItem* card = CardAt(i); card && card->gameObject().activeSelf() && card->useIndex == weaIndex) {
            // Also stores the gun's name as the selected one, so beforeGunName stays empty only if
            // no card sits in the slot.
            card->SetUseGun();
            ScrollToCard(i);
        }
    SoundManager::GetInstance().ClickBtn();
}

// Dresses the preview for a gun without touching the save. A name that is no character gun returns
// early and leaves the former gun standing.
void WeaponUIManager::SetSkinModelWeapon(const std::string& weaponName) {
    const std::optional<GunType> type = GunTypeFromName(weaponName);
    if (!type || !IsCharacterGun(*type)) return;
    const int v = static_cast<int>(*type);
    // The holder's children are matched by name, so each must be called exactly as its gun for the
    // right one to show.
    if (engine::GameObject* holder = skinModelWeapon.get())
        for (size_t i = 0; i < holder->childCount(); ++i)
            holder->child(i)->SetActive(holder->child(i)->name() == weaponName);
    if (engine::GameObject* model = skinModel.get()) {
        const std::vector<std::string>& controllers = GameManager::GetInstance().gunAnimtors;
        // Controllers are listed by GunType value; a list too short for this gun leaves the
        // present one running.
        if (auto* anim = model->GetComponent<engine::Animator>(); anim && v < static_cast<int>(controllers.size())) {
            anim->SetController(controllers[static_cast<size_t>(v)]);
            anim->Play(soldier_names::kIdle);  // the soldier's controllers' resting state
        }
    }
    SetPicture(weaponNameImg.get(), Entry(UIManager::GetInstance().gunNameImg, v));
}

void WeaponUIManager::ScrollToCard(int index) {
    engine::GameObject* content = weaponContent.get();
    if (!content) return;
    const int n = static_cast<int>(content->childCount());
    // Keeps the divisor n - 2 positive. With 6 cards, indexes 0 and 1 go to 0, index 3 to 2/4 =
    // 0.5 and index 5 to 4/4 = 1, so a middle card has one card before it.
    if (n >= 3) {
        ScrollMove(index <= 1 ? 0.0f : static_cast<float>(index - 1) / static_cast<float>(n - 2));
    } else if (engine::ScrollRect* scroll = weaponScroll.get()) {
        scroll->SetNormalizedPosition(0);
    }
}

void WeaponUIManager::ScrollMove(float distance) {
    if (!weaponScroll) return;
    // One slide at a time: a later choice wins over a slide still running.
    StopAllSequences();
    StartSequence(ScrollSequence(distance));
}

// Slides to the target in about a tenth of a second: each frame covers ten times its duration as a
// share of the way, so at 60 frames a second a step is 1/6.
engine::Sequence WeaponUIManager::ScrollSequence(float distance) {
    engine::ScrollRect* scroll = weaponScroll.get();
    if (!scroll) co_return;
    // Fixed at the start, which makes the speed even; measured again each frame, the slide would
    // slow down towards the end.
    const float delta = distance - scroll->normalizedPosition();
    float t = 0;
    for (;;) {
        const float step = world().time().deltaTime * 10.0f;
        scroll->SetNormalizedPosition(scroll->normalizedPosition() + delta * step);
        t += step;
        if (t >= 1.0f) break;
        co_await engine::WaitFrames(1);
    }
    // Corrects the last step, which may go too far: a frame of 0.2 s gives a step of 2, twice the
    // way. No wait lies between, so the overshoot is not left standing for a frame.
    scroll->SetNormalizedPosition(distance);
}

// Returns hidden cards too, unlike CardOf, so callers that care have to test activeSelf.
WeaponItem* WeaponUIManager::CardAt(int index) const {
    engine::GameObject* content = weaponContent.get();
    if (!content || index < 0 || index >= static_cast<int>(content->childCount())) return nullptr;
    return content->child(static_cast<size_t>(index))->GetComponent<WeaponItem>();
}

WeaponItem* WeaponUIManager::CardOf(std::string_view gunName) const {
    engine::GameObject* content = weaponContent.get();
    // An empty name gives null, which is how an open empty slot is recognised by ChangeUseGun and
    // ReSetBeforeGun.
    if (!content || gunName.empty()) return nullptr;
    for (size_t i = 0; i < content->childCount(); ++i) {
        // A hidden card may keep the name of a gun from an earlier opening, so it must not be
        // found.
        if (!content->child(i)->activeSelf()) continue;
        WeaponItem* card = content->child(i)->GetComponent<WeaponItem>();
        if (card && card->gunName == gunName) return card;
    }
    return nullptr;
}

// Moves the selected gun out of the way of the tapped one; the arguments are the tapped card's
// slot state before the exchange. ChangeUseGun saves the tapped gun's own slot afterwards.
void WeaponUIManager::ReSetBeforeGun(bool isUse, int useIndex) {
    WeaponItem* before = CardOf(beforeGunName);
    if (!before) return;
    before->Default();
    // The tapped gun came from no slot, so there is none to give in return. The save needs no
    // change here, because the caller writes the new gun over the old slot.
    if (!isUse) {
        before->NoEquip();
        return;
    }
    before->ChangeEquip(useIndex);
    GameData& data = GameData::GetInstance();
    data.SetUseGunIndex(before->gunName, useIndex);
    // The selected gun has just taken over slot 0, so it also becomes the gun in hand and goes to
    // the soldier.
    if (useIndex == 0) {
        data.SetUseGunName(before->gunName);
        if (MoveController* soldier = GameManager::PlayerController()) soldier->SetGun(false, before->GetGunBulletNum());
    }
}

void WeaponUIManager::OpenWeaponLevelUp(const std::string& gunName) {
    if (engine::GameObject* panel = GunLevelUp.get()) {
        panel->SetActive(true);
        if (auto* levelUp = panel->GetComponent<WeaponLevelUp>()) levelUp->Init(gunName);
    }
    SoundManager::GetInstance().ClickBtn();
}

void WeaponUIManager::HideWeaponLevelUp() {
    if (engine::GameObject* panel = GunLevelUp.get()) panel->SetActive(false);
}

// Updates figures and signs on the visible cards and leaves selection and slots as they are, so it
// can follow a purchase while the upgrade panel is open.
void WeaponUIManager::RefreshAfterSpend() {
    ShowMoney();
    engine::GameObject* content = weaponContent.get();
    for (size_t i = 0; content && i < content->childCount(); ++i) {
        if (!content->child(i)->activeSelf()) continue;
        if (WeaponItem* card = content->child(i)->GetComponent<WeaponItem>()) card->SetGunMsg();
    }
}

void WeaponUIManager::Return() {
    UIManager::GetInstance().HideWeaponView();
    SoundManager::GetInstance().ClickBtn();
    // Brings back the banner that OnShow hid.
    QuillSdk::Instance().ShowBanner(BannerType::Bottom);
}

}  // namespace game
