#include "app/SkinShopper.h"

#include <algorithm>
#include <cmath>

#include "app/ScreenPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DataTables.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/ui/SkinItem.h"

namespace app {

namespace {
constexpr const char* kOffer = "Canvas/GetSkinUI";
constexpr const char* kOfferVideo = "Canvas/GetSkinUI/Panel/VideoBtn";
constexpr const char* kOfferDecline = "Canvas/GetSkinUI/ReturnBtn";
constexpr const char* kSkinsScreen = "Canvas/SkinUI";
constexpr const char* kSkinsReturn = "Canvas/SkinUI/ReturnBtn";
constexpr const char* kStartButton = "Canvas/StartUI/StartBtn";
constexpr const char* kSkinsButton = "Canvas/StartUI/SkinBtn";
const char* ListOf(bool head) { return head ? "Canvas/SkinUI/HeadScroll" : "Canvas/SkinUI/BodyScroll"; }
const char* TabOf(bool head) { return head ? "Canvas/SkinUI/HeadBtn" : "Canvas/SkinUI/BodyBtn"; }

// An errand given this many taps (a video that did not come) or taps and drags in all (a card
// that never comes into view) is given up.
constexpr int kMostTaps = 2;
constexpr int kMostSteps = 24;
}  // namespace

SkinShopper::SkinShopper(engine::World& world, Finger& finger) : world_(world), finger_(finger) {}

bool SkinShopper::BeforeFrame() {
    if (!world_.hasStore()) return false;
    return OnOffer() || OnSkinsScreen() || OnStartScreen();
}

bool SkinShopper::OnOffer() {
    if (!paths_.Shown(kOffer)) {
        offerVideoTapped_ = false;
        return false;
    }
    // The video first; an offer still shown after it (no video was ready) is declined.
    if (!offerVideoTapped_) {
        if (const engine::GameObject* video = paths_.Shown(kOfferVideo)) {
            if (finger_.Tap(*video)) offerVideoTapped_ = true;
            return true;
        }
    }
    if (const engine::GameObject* decline = paths_.Shown(kOfferDecline)) finger_.Tap(*decline);
    return true;
}

bool SkinShopper::OnSkinsScreen() {
    if (!paths_.Shown(kSkinsScreen)) return false;
    Errand errand;
    if (NextErrand(errand)) return Run(errand);
    if (const engine::GameObject* back = paths_.Shown(kSkinsReturn)) finger_.Tap(*back);
    return true;
}

bool SkinShopper::OnStartScreen() {
    const engine::GameObject* skins = paths_.Shown(kSkinsButton);
    Errand errand;
    if (!skins || !paths_.Shown(kStartButton) || !NextErrand(errand)) return false;
    finger_.Tap(*skins);
    return true;
}

bool SkinShopper::Owned(bool head, int skin) {
    game::GameData& data = game::GameData::GetInstance();
    return (head ? data.GetUnlockHeadIndex(skin) : data.GetUnlockBodyIndex(skin)) == 1;
}

void SkinShopper::ReadBonuses() {
    const game::GameManager* gm = game::GameManager::instance;
    if (bonusesRead_ || !gm || gm->allHeadData.empty() || gm->allBodyData.empty()) return;
    for (int k = 0; k < kSkins; ++k) {
        const auto head = gm->allHeadData.find(game::HeadRowKey(k));
        const auto body = gm->allBodyData.find(game::BodyRowKey(k));
        headBonus_[k] = head == gm->allHeadData.end() ? 0 : head->second.AddHp;
        bodyBonus_[k] = body == gm->allBodyData.end() ? 0 : body->second.AddHp;
    }
    bonusesRead_ = true;
}

int SkinShopper::BestOwned(bool head) {
    ReadBonuses();
    const std::array<int, kSkins>& bonus = head ? headBonus_ : bodyBonus_;
    int best = -1;
    for (int k = 0; k < kSkins; ++k)
        if (Owned(head, k) && (best < 0 || bonus[k] > bonus[best])) best = k;
    return best;
}

size_t SkinShopper::Bit(const Errand& errand) {
    return static_cast<size_t>(errand.skin + (errand.head ? kSkins : 0) + (errand.win ? 2 * kSkins : 0));
}

void SkinShopper::GiveUp(const Errand& errand) { givenUp_.set(Bit(errand)); }

bool SkinShopper::GivenUp(const Errand& errand) const { return givenUp_.test(Bit(errand)); }

bool SkinShopper::NextErrand(Errand& errand) {
    game::GameData& data = game::GameData::GetInstance();
    const int L = data.LevelNum();
    if (L != givenUpAt_) {  // a new level count: everything may be tried again
        givenUp_.reset();
        givenUpAt_ = L;
    }
    // First win what has become available, bodies then heads, lowest first...
    for (const bool head : {false, true})
        for (int k = 0; k < kSkins; ++k) {
            const Errand win{head, k, true};
            if (!Owned(head, k) && L > game::SkinItem::Threshold(k, head) && !GivenUp(win)) {
                errand = win;
                return true;
            }
        }
    // ...then wear the best of each kind, when it is better than the one worn (an edited save
    // may wear one it does not own).
    ReadBonuses();
    for (const bool head : {false, true}) {
        const int best = BestOwned(head);
        const int worn = head ? data.HeadIndex() : data.BodyIndex();
        const std::array<int, kSkins>& bonus = head ? headBonus_ : bodyBonus_;
        const bool better = best >= 0 && (worn < 0 || worn >= kSkins || bonus[best] > bonus[worn]);
        const Errand wear{head, best, false};
        if (better && !GivenUp(wear)) {
            errand = wear;
            return true;
        }
    }
    return false;
}

engine::GameObject* SkinShopper::CardOf(bool head, int skin) const {
    const engine::GameObject* list = paths_.Find(ListOf(head));
    const engine::GameObject* content = list ? list->Find("Content") : nullptr;
    if (!content) return nullptr;
    for (size_t i = 0; i < content->childCount(); ++i) {
        engine::GameObject* card = content->child(i);
        const auto* item = card->GetComponent<game::SkinItem>();
        if (item && card->activeInHierarchy() && item->isHead == head && item->mSkinIndex == skin) return card;
    }
    return nullptr;
}

bool SkinShopper::Run(const Errand& errand) {
    if (!(errand == errand_)) {
        errand_ = errand;
        errandSteps_ = errandTaps_ = 0;
    }
    if (errandTaps_ >= kMostTaps || errandSteps_ >= kMostSteps) {
        GiveUp(errand);
        return true;
    }
    // The list of its kind, through its tab.
    const engine::GameObject* list = paths_.Find(ListOf(errand.head));
    if (!list || !list->activeInHierarchy()) {
        if (const engine::GameObject* tab = paths_.Shown(TabOf(errand.head)); tab && finger_.Tap(*tab))
            ++errandSteps_;
        else if (!tab)
            GiveUp(errand);
        return true;
    }
    const engine::GameObject* card = CardOf(errand.head, errand.skin);
    if (!card) {
        GiveUp(errand);
        return true;
    }
    if (!finger_.BringIntoView(*list, *card)) {
        ++errandSteps_;
        return true;
    }
    // A skin to win is won by its card's video button; one owned is put on by a tap on the card.
    const engine::GameObject* target = card;
    if (errand.win) {
        const auto* item = card->GetComponent<game::SkinItem>();
        target = item ? item->videoBtn.get() : nullptr;
        if (!target || !target->activeInHierarchy()) {  // the card shows no video to watch
            GiveUp(errand);
            return true;
        }
    }
    if (finger_.Tap(*target)) {
        ++errandTaps_;
        ++errandSteps_;
    }
    return true;
}

}  // namespace app
