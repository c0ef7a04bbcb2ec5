#pragma once
// The main scene for the weapons screen and its upgrade panel: a stand-in gun holder
// "Weapons" on the preview model (one child per gun kind, named by kind) and the scripted
// advertising host in place before the managers' first frame.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GunTypes.h"
#include "game/player/MoveController.h"
#include "game/ui/WeaponItem.h"
#include "game/ui/WeaponLevelUp.h"
#include "game/ui/WeaponUIManager.h"
#include "unit/ui/ScreenFixture.h"

namespace ui_test {

inline const std::vector<std::string> kGuns = {"PistolDefault",      "AssaultRifleDefault", "SMGDefault",
                                               "SniperRifleDefault", "HuntingRifleDefault", "GrenadeDefault"};

class WeaponFixture : public ScreenFixture {
protected:
    void BeforeFirstFrame() override {
        engine::GameObject* model = world->Find("UIShowModel");
        ASSERT_NE(model, nullptr);
        if (!model->Find("Weapons")) {
            engine::GameObject& holder = world->CreateObject("Weapons", model);
            for (const std::string& gun : kGuns) world->CreateObject(gun, &holder);
        }
        game::AppConfig::SDK_ON = true;
        game::QuillSdk::Instance().BuildOroSdkInstance(sdk_test::kScriptedOroSdkName);
    }

    static game::GameData& Data() { return game::GameData::GetInstance(); }
    game::WeaponUIManager& weapons() { return *game::WeaponUIManager::_instance; }
    game::WeaponLevelUp& panel() { return *weapons().GunLevelUp->GetComponent<game::WeaponLevelUp>(); }

    // A save: the level count, the guns owned, the four slots (slot 0 also in hand), WeaponNum.
    void Save(int levelNum, std::vector<std::string> owned, std::vector<std::string> slots, int weaponNum) {
        Data().SetLevelNum(levelNum);
        Data().SetNewGame(levelNum > 0 ? 1 : 0);
        for (const std::string& gun : kGuns) Data().SetUnlockGunIndex(gun, 0);
        for (const std::string& gun : owned) Data().SetUnlockGunIndex(gun, 1);
        slots.resize(4);
        for (int i = 0; i < 4; ++i) Data().SetUseGunIndex(slots[static_cast<size_t>(i)], i);
        Data().SetUseGunName(slots[0]);
        Data().SetWeaponNum(weaponNum);
    }
    // The weapons screen opened afresh, as the start screen's 武器 button opens it.
    game::WeaponUIManager& Open() {
        ui().HideWeaponView();
        ui().OpenWeaponView();
        return weapons();
    }
    game::WeaponItem& Card(int kind) {
        game::WeaponItem* card = weapons().CardAt(kind);
        EXPECT_NE(card, nullptr) << "no card " << kind;
        return *card;
    }
    // The cards listed (shown), by kind.
    std::vector<int> Listed() {
        std::vector<int> listed;
        engine::GameObject* content = weapons().weaponContent.get();
        for (size_t i = 0; content && i < content->childCount(); ++i)
            if (content->child(i)->activeSelf()) listed.push_back(static_cast<int>(i));
        return listed;
    }
    // The four slots as saved.
    static std::vector<std::string> Slots() {
        const auto slots = Data().GetUseGunIndex();
        return {slots.begin(), slots.end()};
    }
    // The guns the preview shows: shown themselves and in a shown holder.
    std::vector<std::string> PreviewGuns() {
        std::vector<std::string> shown;
        engine::GameObject* holder = world->Find("UIShowModel")->Find("Weapons");
        for (size_t i = 0; holder && i < holder->childCount(); ++i)
            if (holder->child(i)->activeInHierarchy()) shown.push_back(holder->child(i)->name());
        return shown;
    }
    static bool Shown(const engine::ObjectRef& o) { return o && o->activeSelf(); }
    template <class C>
    static bool Shown(const engine::ComponentRef<C>& c) {
        return c && c->gameObject().activeSelf();
    }
    template <class C>
    static const std::string& TextOf(const engine::ComponentRef<C>& c) {
        return c->text;
    }
    const std::string& Tip() {
        return ui().TipUI->Find("Tip/Text")->GetComponent<engine::Text>()->text;
    }
    static int Clicks() { return game::SoundManager::instance->audioSource->oneShotCount(); }
    static game::MoveController& Soldier() { return *game::GameManager::PlayerController(); }
    static int Atk(const std::string& gun) { return game::GameManager::GetInstance().allGunData.at(gun).Atk; }
};

}  // namespace ui_test
