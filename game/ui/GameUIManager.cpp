/*
 * Keeps the game screen's display in step with the save and the running level, and draws the
 * joystick from the presses it is handed. OnShow rebuilds the display on each showing; it reads
 * the joystick options before ResetBan, which draws from them. After that, changes come in through
 * the public methods, while OnFrame only fades the guide hand. gunUseItemIndex ties the slot
 * methods together: SetUpSlots points it at the gun in hand, and SetGunMsg and ChangeGun act on
 * the slot it names. Scene references may be unset, so a missing part is skipped and the rest
 * still works.
 */
#include "game/ui/GameUIManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/player/MoveController.h"
#include "game/sdk/QuillSdk.h"
#include "game/sdk/QuillSdkExtension.h"
#include "game/ui/GunItem.h"
#include "game/ui/LevelProItem.h"
#include "game/ui/LevelProgressBar.h"
#include "game/ui/UIManager.h"

namespace game {

GameUIManager* GameUIManager::instance = nullptr;

namespace {
// The constant exists for its initialiser, which registers the component during static
// initialisation. Fields and methods are bound by the quoted names, so renaming a member in C++
// leaves its string behind unless both change. The children and states asked for here are the ones
// looked up or played further down.
const bool registered = engine::RegisterComponent<GameUIManager>("GameUIManager")
                            .Field("joystickArea", &GameUIManager::joystickArea)
                            .Field("joystickBan", &GameUIManager::joystickBan)
                            .Field("bossMsg", &GameUIManager::bossMsg)
                            .Field("goldNum", &GameUIManager::goldNum)
                            .Field("diamondNum", &GameUIManager::diamondNum)
                            .Field("GunGroup", &GameUIManager::GunGroup)
                            .Field("leader", &GameUIManager::leader)
                            .Field("levelImg", &GameUIManager::levelImg)
                            .Field("levelGroup", &GameUIManager::levelGroup)
                            .Field("levelPoints", &GameUIManager::levelPoints)
                            .Field("levelNumText", &GameUIManager::levelNumText)
                            .Field("levelProLight", &GameUIManager::levelProLight)
                            .Field("levelProLine", &GameUIManager::levelProLine)
                            .Field("leftHandMirror", &GameUIManager::leftHandMirror)
                            .Field("screenSize", &GameUIManager::screenSize)
                            .Method("ShowMoney", &GameUIManager::ShowMoney)
                            .Method("Pause", &GameUIManager::Pause)
                            .Method("ChangeGun", &GameUIManager::ChangeGun)
                            .Method("CreateLevel", &GameUIManager::CreateLevel)
                            .Method("ResumeLevelMsg", &GameUIManager::ResumeLevelMsg)
                            .NeedsOnField("bossMsg", engine::Needs()
                                                          .Child(GameUIManager::kBossTrail)
                                                          .Child(GameUIManager::kBossBar)
                                                          .Child(GameUIManager::kBossIcon))
                            .NeedsOnField("leader", engine::Needs()
                                                        .Child(GameUIManager::kLeaderFinger)
                                                        .States({GameUIManager::kLeaderState}))
                            .NeedsOnField("levelProLight", engine::Needs().States({kLevelHighlightState}));

// Sixteen characters hold a 32-bit int: the longest, -2147483648, takes 11 and a terminator.
void SetText(engine::ObjectRef& ref, int value) {
    engine::GameObject* o = ref.get();
    if (!o) return;
    if (auto* text = o->GetComponent<engine::Text>()) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%d", value);
        text->SetText(buffer);
    }
}

void SetAnchored(engine::GameObject* o, glm::vec2 position) {
    if (!o) return;
    if (auto* rt = o->GetComponent<engine::RectTransform>()) rt->anchoredPosition = position;
}

// A picture from one of the manager's tables, picked by the level count, at its native size.
void SetLevelPicture(engine::GameObject* o, const std::vector<std::string>& table, int LevelNum) {
    // An empty table has to leave here, because its size is the divisor of the remainder below.
    if (!o || table.empty()) return;
    auto* image = o->GetComponent<engine::Image>();
    if (!image) return;
    const int n = static_cast<int>(table.size());
    // Counts start at 1 and wrap round the table: with 5 pictures, level 5 takes index 4 and level
    // 6 index 0 again. Adding n before the second remainder keeps a count of 0 in range, since -1
    // % 5 is -1 in C++ and becomes 4.
    image->sprite = table[static_cast<size_t>((((LevelNum - 1) % n) + n) % n)];
    image->SetNativeSize();
}

// The element's place seen in a mirror down the middle of its parent: anchors, pivot and
// offset swap sides; doing it twice gives the place back.
void MirrorLeftRight(engine::GameObject* o) {
    if (!o) return;
    auto* rt = o->GetComponent<engine::RectTransform>();
    if (!rt) return;
    // The new left anchor is worked out before anchorMax.x is overwritten, as it needs the old
    // value. Anchors 0.75 to 1 with an offset of -50 become 0 to 0.25 with an offset of 50.
    const float left = 1.0f - rt->anchorMax.x;
    rt->anchorMax.x = 1.0f - rt->anchorMin.x;
    rt->anchorMin.x = left;
    rt->pivot.x = 1.0f - rt->pivot.x;
    rt->anchoredPosition.x = -rt->anchoredPosition.x;
}

void SetColor(engine::GameObject* o, glm::vec4 color) {
    if (!o) return;
    if (auto* image = o->GetComponent<engine::Image>()) image->color = color;
}

}  // namespace

GameUIManager& GameUIManager::GetInstance() {
    // Relies on AddComponent having run OnCreate by the time it returns, since OnCreate is what
    // fills instance.
    if (!instance) engine::World::Current().CreateObject("GameUIManager").AddComponent<GameUIManager>();
    return *instance;
}

void GameUIManager::OnCreate() { instance = this; }

void GameUIManager::OnDestroyed() {
    // Only the registered screen clears the pointer, so an older one destroyed after its
    // replacement was created does not unregister the new one.
    if (instance == this) instance = nullptr;
}

// The view points into the caller's buffer and is good only as long as that buffer lives. The
// buffer is taken by reference to the array, so sizeof gives its 48 bytes and not a pointer's
// size.
std::string_view GameUIManager::WriteZoneText(int LevelNum, ZoneTextBuffer& buffer) {
    // Both parts count from 1: level 4 gives zone 1, 4/4, and level 5 gives zone 2, 1/4.
    const int z = (LevelNum - 1) / 4 + 1;
    const int k = (LevelNum - 1) % 4 + 1;
    const int n = std::snprintf(buffer, sizeof buffer, "第 %d 区（%d/4）", z, k);
    // snprintf returns the length the full text would have had, or a negative number on failure.
    // The view is therefore cut to the 47 bytes that fit before the terminator, or left empty.
    return std::string_view(buffer, n < 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
}

std::string GameUIManager::ZoneText(int LevelNum) {
    ZoneTextBuffer buffer;
    return std::string(WriteZoneText(LevelNum, buffer));
}

// Nothing refreshes these texts per frame, so a changed balance appears only after the next call.
void GameUIManager::ShowMoney() {
    GameData& data = GameData::GetInstance();
    SetText(goldNum, data.Money());
    SetText(diamondNum, data.Diamond());
}

float GameUIManager::CanvasScale() const {
    // The screen's canvas knows the drawable's size; without one (a bare test scene) the
    // program's screen size gives the same fit rule.
    if (const engine::Canvas* canvas = engine::FindCanvas(gameObject())) return canvas->scale();
    return std::min(screenSize.x / engine::Canvas::kReferenceSize.x, screenSize.y / engine::Canvas::kReferenceSize.y);
}

float GameUIManager::JoystickScale(JoystickSize size) {
    switch (size) {
        case JoystickSize::Small: return 0.8f;
        case JoystickSize::Large: return 1.25f;
        case JoystickSize::Normal: break;
    }
    // Normal leaves the switch by its break, and a value outside the enum ends up here too.
    return 1.0f;
}

glm::vec2 GameUIManager::ScreenSizeNow() const {
    if (const engine::Canvas* canvas = engine::FindCanvas(gameObject())) return canvas->screenSize();
    return screenSize;
}

glm::vec2 GameUIManager::ScreenCentre() const {
    // The screen's root keeps to the canvas's safe rectangle: the joystick sits from its centre.
    const engine::Canvas* canvas = engine::FindCanvas(gameObject());
    const auto* rt = gameObject().GetComponent<engine::RectTransform>();
    // The safe rectangle counts only when the screen has a canvas and its own RectTransform is set
    // to fit it; otherwise the middle of the drawable is used.
    if (canvas && rt && rt->fitSafeArea) return canvas->CanvasToScreen(canvas->safeRect().center());
    return ScreenSizeNow() * 0.5f;
}

glm::vec2 GameUIManager::JoystickRestPoint() const {
    // The base is lifted by as much as its radius grows, so its lower edge stays put: at scale
    // 1.25 the radius goes from 160 to 200 and the centre from -570 to -530, with the edge at -730
    // both times. The max keeps a small joystick from being lowered.
    return kKnobRest + glm::vec2(0.0f, std::max(0.0f, kBaseRadius * (joystickScale_ - 1.0f)));
}

glm::vec2 GameUIManager::JoystickRestScreenPoint() const {
    return ScreenCentre() + JoystickRestPoint() * CanvasScale();
}

bool GameUIManager::OnRestingBase(glm::vec2 screenPoint) const {
    // Undoes the conversion in JoystickRestScreenPoint, so the distance is compared in canvas
    // units. The edge itself counts as a hit, and the radius is 200 units at scale 1.25. Whether
    // the joystick is fixed is not checked here.
    const glm::vec2 onCanvas = (screenPoint - ScreenCentre()) / CanvasScale();
    return glm::length(onCanvas - JoystickRestPoint()) <= kBaseRadius * joystickScale_;
}

void GameUIManager::ChangeBan(const glm::vec2& mousePos, const glm::vec2& mousemovePos) {
    // Presses come in screen pixels, the graphics sit on the canvas: both the base's place and
    // the knob's reach are divided by the canvas scale.
    const glm::vec2 centre = ScreenCentre();
    const float scale = CanvasScale();
    if (engine::GameObject* base = joystickBan.get()) {
        base->SetActive(true);
        SetAnchored(base, (mousePos - centre) / scale);
    }
    // The reach grows with the joystick; the knob sits in the base's own (scaled) space.
    const float reach = kKnobRadius * joystickScale_;
    glm::vec2 offset = (mousemovePos - mousePos) / scale;
    // Past its reach the knob keeps its direction and stops at the rim. As reach is above zero,
    // normalize is not given a zero vector when the finger has not moved.
    if (glm::length(offset) >= reach) offset = glm::normalize(offset) * reach;
    // The base's scale is applied to its children as well, so it is divided out here. At scale
    // 1.25 the reach is 75 canvas units and the knob is anchored at 60, which the base enlarges
    // back to 75.
    SetAnchored(joystickArea.get(), offset / joystickScale_);
}

void GameUIManager::ResetBan() {
    engine::GameObject* base = joystickBan.get();
    // A fixed joystick's knob is placed relative to the base, so zero is the middle of it.
    if (joystickFixed_) {
        SetAnchored(joystickArea.get(), glm::vec2(0.0f));
        if (base) {
            base->SetActive(true);
            SetAnchored(base, JoystickRestPoint());
        }
        return;
    }
    SetAnchored(joystickArea.get(), kKnobRest);
    if (base) base->SetActive(false);
}

void GameUIManager::SetUpJoystick() {
    joystickFixed_ = PlayerOptions::Placement() == JoystickPlacement::Fixed;
    joystickScale_ = JoystickScale(PlayerOptions::Size());
    // Scaling the base also scales the knob inside it; OnRestingBase and ChangeBan allow for this
    // by using the same joystickScale_.
    if (engine::GameObject* base = joystickBan.get())
        base->transform().SetLocalScale(glm::vec3(joystickScale_, joystickScale_, 1.0f));
}

void GameUIManager::SetUpHand() {
    const bool left = PlayerOptions::LeftHanded();
    // Mirroring is its own inverse, so it must run only when the choice differs from the layout
    // now on screen; running it on each showing would flip the parts back every second time.
    if (left == mirrored_) return;
    mirrored_ = left;
    if (engine::GameObject* group = GunGroup.get())
        for (size_t i = 0; i < group->childCount(); ++i) MirrorLeftRight(group->child(i));
    for (engine::ObjectRef& part : leftHandMirror) MirrorLeftRight(part.get());
}

void GameUIManager::OnShow() {
    // The player's joystick and hand are taken as the screen opens: a change made on the
    // start screen plays from the next level on.
    SetUpHand();
    SetUpJoystick();
    SetUpSlots();
    SetUpLeader();
    ResetBan();
    SetUpLevelDisplay();
    SetUpBossBanner();
    ShowMoney();
    QuillSdk& sdk = QuillSdk::Instance();
    sdk.HideBanner();
    GameData& data = GameData::GetInstance();
    // Sent as level and mini level joined by a slash, for example "3/2".
    sdk.ShuShuDotEvent(ShuShuEventName::levelpro, ShuShuFieldName::gameLevelPro,
                       std::to_string(data.LevelNum()) + "/" + std::to_string(data.MiniLevelNum()));
}

GunItem* GameUIManager::Slot(int index) const {
    engine::GameObject* group = GunGroup.get();
    // The negative check comes before the cast to size_t, which would turn -1 into a huge index. A
    // child without a GunItem also gives nullptr, so callers must test the result.
    if (!group || index < 0 || index >= static_cast<int>(group->childCount())) return nullptr;
    return group->child(static_cast<size_t>(index))->GetComponent<GunItem>();
}

void GameUIManager::SetUpSlots() {
    GameData& data = GameData::GetInstance();
    for (int i = 0; i < GameData::kGunSlotCount; ++i) slotNames_[static_cast<size_t>(i)] = data.GetUseGunIndex(i);
    const auto& names = slotNames_;
    bool anySlot = false;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        const std::string& name = names[static_cast<size_t>(i)];
        GunItem* slot = Slot(i);
        if (slot) {
            anySlot = true;
            slot->Init(name);
        }
        // The index is set even where the group has no such slot. If no name matches the gun in
        // use, gunUseItemIndex keeps its earlier value; if several do, the last one stays.
        if (name == data.UseGunName()) {
            if (slot) slot->Using();
            gunUseItemIndex = i;
        }
    }
    // Without slots nobody else refills the gun in hand on a showing.
    if (!anySlot)
        if (MoveController* move = GameManager::PlayerController()) move->ChangeBulletOver(move->gun.BulletNum);
}

// Undoes a finished or half-done fade. leaderHide and leaderClose_ both have to be cleared,
// otherwise OnFrame would go on fading or would ignore the next touch.
void GameUIManager::SetUpLeader() {
    if (engine::GameObject* hand = leader.get()) {
        if (auto* animator = hand->GetComponent<engine::Animator>()) animator->Play(kLeaderState);
    }
    SetLeaderAlpha(1.0f);
    alpha_ = 1.0f;
    leaderHide = false;
    leaderClose_ = false;
}

void GameUIManager::SetLeaderAlpha(float a) {
    engine::GameObject* hand = leader.get();
    if (!hand) return;
    // The whole colour is replaced, so any tint on the hand or finger becomes white. The finger
    // has its own Image and needs the alpha set separately.
    SetColor(hand, {1, 1, 1, a});
    SetColor(leaderFinger_.Get(hand, kLeaderFinger), {1, 1, 1, a});
}

void GameUIManager::SetUpLevelDisplay() {
    GameData& data = GameData::GetInstance();
    // The display is shown only from mini level 1 on and outside the guide level. When it is
    // hidden, neither its texts nor the progress points are refreshed.
    const bool show = data.NewGame() >= 1 && data.MiniLevelNum() >= 1;
    if (engine::GameObject* text = levelNumText.get()) text->SetActive(show);
    if (engine::GameObject* group = levelGroup.get()) group->SetActive(show);
    if (!show) return;
    if (engine::GameObject* text = levelNumText.get())
        if (auto* t = text->GetComponent<engine::Text>()) {
            ZoneTextBuffer zone;
            t->SetText(WriteZoneText(data.LevelNum(), zone));
        }
    SetLevelPicture(levelImg.get(), UIManager::GetInstance().BossImg, data.LevelNum());
    if (engine::GameObject* light = levelProLight.get())
        if (auto* animator = light->GetComponent<engine::Animator>()) animator->Play(kLevelHighlightState);
    StartSequence(CreateLevelMsg());
}

void GameUIManager::SetUpBossBanner() {
    engine::GameObject* banner = bossMsg.get();
    if (!banner) return;
    GameData& data = GameData::GetInstance();
    const LevelData& record = MapManager::GetInstance().LevelRecord(GameManager::levelNum);
    // The banner belongs to the last mini level: with 5 of them, numbers 0 to 3 hide it and 4
    // shows it. The size is made an int before subtracting, so an empty list gives -1 and does not
    // wrap round.
    if (data.MiniLevelNum() < static_cast<int>(record.MiniLevel.size()) - 1) {
        banner->SetActive(false);
        return;
    }
    // The guide level leaves the banner as it was.
    if (data.NewGame() < 1) return;
    // Both bars are filled before the banner appears, so widths left from an earlier fight are not
    // seen.
    ChangeBossState(1, 1);
    banner->SetActive(true);
    SetLevelPicture(banner->Find(kBossIcon), UIManager::GetInstance().levelBossImg, data.LevelNum());
}

void GameUIManager::CreateLevel() { StartSequence(CreateLevelMsg()); }

// Works at once, without the one-frame wait of CreateLevelMsg, and leaves the points' faces as
// they are.
void GameUIManager::ResumeLevelMsg() {
    if (engine::GameObject* points = levelPoints.get())
        for (int i = 0; i < LevelPointCount(*points); ++i)
            if (LevelProItem* point = LevelPointAt(*points, i)) point->Default();
    for (engine::ObjectRef& line : levelProLine)
        if (engine::GameObject* segment = line.get()) segment->SetActive(false);
}

engine::Sequence GameUIManager::CreateLevelMsg() {
    const int count = static_cast<int>(MapManager::GetInstance().LevelRecord(GameManager::levelNum).MiniLevel.size());
    if (engine::GameObject* points = levelPoints.get()) ResetLevelPoints(*points, levelProLine, GameManager::levelNum);
    co_await engine::WaitFrames(1);
    // The reference is read again because the object found before the wait may be gone a frame
    // later.
    engine::GameObject* points = levelPoints.get();
    if (!points) co_return;
    const std::vector<std::string>& faces = UIManager::GetInstance().levelProImgs;
    auto face = [&](size_t index) -> const std::string& {
        // The lambda returns a reference, so the fallback for a short table must outlive the call;
        // a local string would dangle.
        static const std::string none;
        return index < faces.size() ? faces[index] : none;
    };
    const int mini = GameData::GetInstance().MiniLevelNum();
    for (int i = 0; i < LevelPointCount(*points); ++i) {
        LevelProItem* point = LevelPointAt(*points, i);
        if (!point) continue;
        // With 5 mini levels and mini at 2, points 0 and 1 are passed, point 2 is current, and 3
        // and 4 are ahead. Once mini reaches count, no point is current.
        if (i < mini) {  // passed
            point->Default();
            point->SetFace(face(0));
            if (i < static_cast<int>(levelProLine.size()))
                if (engine::GameObject* segment = levelProLine[static_cast<size_t>(i)].get()) segment->SetActive(true);
        } else if (mini < count && i == mini) {  // current
            point->Complete();
            point->SetFace(face(1));
        } else {  // ahead
            point->Default();
            point->SetFace(face(2));
        }
    }
}

void GameUIManager::OnFrame() {
    // leaderHide starts the fade and leaderClose_ ends it, so the closing steps below run once per
    // showing.
    if (!leaderHide || leaderClose_) return;
    // Alpha falls by the frame's time, starting from 1: with frames of 0.25 it goes 0.75, 0.5,
    // 0.25, and the fourth frame closes the hand.
    alpha_ -= world().time().deltaTime;
    if (alpha_ > 0) {
        SetLeaderAlpha(alpha_);
        return;
    }
    leaderClose_ = true;
    SetLeaderAlpha(0);
    // The level display leaves together with the hand; SetUpLevelDisplay decides on the next
    // showing whether it returns.
    if (engine::GameObject* group = levelGroup.get()) group->SetActive(false);
}

void GameUIManager::SetGunMsg(int bulletnum, bool bulletReload) {
    GunItem* inHand = Slot(gunUseItemIndex);
    if (!inHand) return;  // no slot holds the gun in hand: nothing counts its reload
    inHand->ChangeUseMsg(bulletnum, bulletReload);
    if (!bulletReload) return;
    // The gun in hand started reloading: the next slot with a loaded gun takes over, looking
    // round the group from the slot after it.
    engine::GameObject* group = GunGroup.get();
    const int count = group ? static_cast<int>(group->childCount()) : 0;
    // Starting at 1 and staying below count keeps the search off the slot in hand. With 4 slots
    // and slot 2 in hand the order is 3, 0, 1. If none qualifies, the reloading gun stays in hand.
    for (int step = 1; step <= 3 && step < count; ++step) {
        const int index = (gunUseItemIndex + step) % count;
        GunItem* slot = Slot(index);
        if (!slot || slot->ReturnReload() || slot->HasGunMsg()) continue;
        slot->SetUse(index);
        SoundManager::GetInstance().PlaySound(SoundType::ChangeGun, 1.0f);
        return;
    }
}

void GameUIManager::ChangeGun() {
    // Acts on whatever gunUseItemIndex names now, so it has to run before the index moves to the
    // new slot.
    if (GunItem* slot = Slot(gunUseItemIndex)) slot->ReDefault();
}

// A full bar is 680 wide, so 0.5 gives 340. The values are used as given, and callers must pass
// fractions, not hit points.
void GameUIManager::ChangeBossState(float Hp, float BeforeHp) {
    engine::GameObject* banner = bossMsg.get();
    if (!banner) return;
    if (engine::GameObject* trail = bossTrail_.Get(banner, kBossTrail))
        if (auto* rt = trail->GetComponent<engine::RectTransform>()) rt->sizeDelta = {BeforeHp * 680.0f, 40.0f};
    if (engine::GameObject* bar = bossBar_.Get(banner, kBossBar))
        if (auto* rt = bar->GetComponent<engine::RectTransform>()) rt->sizeDelta = {Hp * 680.0f, 40.0f};
}

void GameUIManager::Pause() {
    QuillSdk& sdk = QuillSdk::Instance();
    // The interstitial is optional; the game is paused whether or not one is ready.
    if (sdk.HasInters()) QuillSdkExtension::ShowInters(IntersSceneName::Pause);
    GameManager::GetInstance().gameState = GameState::Pause;
    MapManager::GetInstance().SetPause();
    SoundManager::GetInstance().ClickBtn();
}

}  // namespace game
