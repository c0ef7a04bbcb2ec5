#pragma once
// The main scene for the skins screen and the skin offer: a stand-in preview model (an object
// named "UIShowModel" with 40 children, bodies 0..19 then heads 20..39) and the scripted host
// in place before the managers' first frame, so that the start-up layout is seen too.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/player/MoveController.h"
#include "game/player/SkinController.h"
#include "game/ui/SkinItem.h"
#include "game/ui/SkinUIManager.h"
#include "unit/ui/ScreenFixture.h"

namespace ui_test {

class SkinFixture : public ScreenFixture {
protected:
    void BeforeFirstFrame() override {
        engine::GameObject& model = world->CreateObject("UIShowModel");
        for (int i = 0; i < 40; ++i)
            world->CreateObject((i < 20 ? "Body" : "Head") + std::to_string(i % 20), &model);
        game::AppConfig::SDK_ON = true;
        game::QuillSdk::Instance().BuildOroSdkInstance(sdk_test::kScriptedOroSdkName);
    }

    static game::GameData& Data() { return game::GameData::GetInstance(); }
    game::SkinUIManager& skins() { return *game::SkinUIManager::_instance; }
    // Owned skins (the others locked), the worn ones and the level count.
    void Save(std::vector<int> bodies, std::vector<int> heads, int body, int head, int levelNum) {
        for (int k = 0; k < 20; ++k) {
            Data().SetUnlockBodyIndex(k, 0);
            Data().SetUnlockHeadIndex(k, 0);
        }
        for (int k : bodies) Data().SetUnlockBodyIndex(k, 1);
        for (int k : heads) Data().SetUnlockHeadIndex(k, 1);
        Data().SetBodyIndex(body);
        Data().SetHeadIndex(head);
        Data().SetLevelNum(levelNum);
        Data().SetNewGame(levelNum > 0 ? 1 : 0);
    }
    // The skins screen opened afresh, as the start screen's button opens it.
    game::SkinUIManager& Open() {
        ui().HideSkinView();
        ui().OpenSkinView();
        return skins();
    }
    game::SkinItem& Card(bool head, int place) {
        game::SkinItem* card = skins().CardAt(head, place);
        EXPECT_NE(card, nullptr) << "no card at " << place;
        return *card;
    }
    // The preview children shown, in order.
    std::vector<int> Preview() const {
        std::vector<int> shown;
        engine::GameObject* model = world->Find("UIShowModel");
        for (size_t i = 0; model && i < model->childCount(); ++i)
            if (model->child(i)->activeSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
    static game::MoveController& Soldier() { return *game::GameManager::PlayerController(); }
    static std::string WornBodyModel() {
        return Soldier().gameObject().GetComponent<game::SkinController>()->body->name();
    }
    static std::string WornHeadModel() {
        return Soldier().gameObject().GetComponent<game::SkinController>()->head->name();
    }
    static int Clicks() { return game::SoundManager::instance->audioSource->oneShotCount(); }
    size_t Count(const std::string& call) const {
        size_t n = 0;
        for (const std::string& c : host->calls) n += c == call;
        return n;
    }
};

}  // namespace ui_test
