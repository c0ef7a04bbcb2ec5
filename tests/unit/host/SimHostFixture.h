#pragma once
// The main scene with the desktop stand-in host in place of the phone's, its analytics going
// to a file of the test's own, and a finger that taps what the screen shows.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/host/SimHost.h"
#include "app/host/SimHostViews.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/sdk/AppConfig.h"
#include "game/sdk/QuillSdk.h"
#include "game/ui/SkinItem.h"
#include "game/ui/SkinUIManager.h"
#include "game/ui/UIManager.h"
#include "unit/level/MainSceneFixture.h"

namespace host_test {

class SimHostFixture : public testing_support::MainSceneFixture {
protected:
    // The chance that an advert is there when asked.
    virtual double Fill() const { return 1.0; }

    void BeforeFirstFrame() override {
        // The stand-ins of the preview's skins and guns, as the skins and weapons screens' tests have them.
        if (engine::GameObject* preview = world->Find("UIShowModel"); preview && !preview->Find("Weapons")) {
            engine::GameObject& guns = world->CreateObject("Weapons", preview);
            for (const char* gun : {"PistolDefault", "AssaultRifleDefault", "SMGDefault", "SniperRifleDefault",
                                    "HuntingRifleDefault", "GrenadeDefault"})
                world->CreateObject(gun, &guns);
        }
        engine::GameObject& model = world->CreateObject("UIShowModel");
        for (int i = 0; i < 40; ++i) world->CreateObject((i < 20 ? "Body" : "Head") + std::to_string(i % 20), &model);

        analyticsPath = std::filesystem::temp_directory_path() /
                        ("stillfire-sim-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl");
        std::filesystem::remove(analyticsPath);
        savedSdkOn_ = game::AppConfig::SDK_ON;
        game::AppConfig::SDK_ON = true;
        host = std::make_unique<app::SimHost>(*world, app::SimHost::Settings{Fill(), 7, analyticsPath});
        world->SetHost(host.get());
        // The facade was made by the scene's start-up, before the host was there.
        game::QuillSdk::Instance().BuildOroSdkInstance(game::QuillSdk::ORO_SDK_CLASS_NAME);
    }
    void TearDown() override {
        host.reset();
        MainSceneFixture::TearDown();
        game::QuillSdk::SetInstanceNull();
        game::AppConfig::SDK_ON = savedSdkOn_;
        std::filesystem::remove(analyticsPath);
    }

    game::UIManager& ui() { return *game::UIManager::instance; }
    static game::GameData& Data() { return game::GameData::GetInstance(); }
    static bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
    static bool Shown(const engine::ObjectRef& o) { return Shown(o.get()); }

    engine::GameObject* View(const std::string& path) const {
        engine::GameObject* canvas = world->Find("Canvas");
        return canvas ? canvas->Find(path) : nullptr;
    }
    engine::GameObject* Panel() const { return View(app::sim_host::kAdPanel); }
    engine::GameObject* PanelPart(const char* name) const {
        return View(std::string(app::sim_host::kAdPanel) + "/" + name);
    }

    // A finger's tap on the middle of `target` as the screen shows it: down one frame, up the next.
    void Tap(const engine::GameObject& target) {
        const engine::UiRect r = engine::ScreenRectOf(target);
        world->input().pointerPosition = (r.min + r.max) * 0.5f;
        world->input().pointerHeld = true;
        world->Frame(kFrame);
        world->input().pointerHeld = false;
        world->Frame(kFrame);
    }
    // Real seconds of frames: screens' opening steps end, countdowns run.
    void Wait(float seconds) { Frames(static_cast<int>(seconds / kFrame)); }

    // The skins screen on its bodies, where body 3 can be won by its card's video (after
    // level 4); returns that video button.
    engine::GameObject* SkinCardVideo() {
        for (int k = 0; k < 20; ++k) Data().SetUnlockBodyIndex(k, k < 2 ? 1 : 0);
        Data().SetLevelNum(5);
        Data().SetNewGame(1);
        ui().OpenSkinView();
        Wait(0.6f);
        Tap(*ui().SkinUI->Find("BodyBtn"));
        game::SkinItem* card = game::SkinUIManager::_instance->CardAt(false, 3);
        return card && card->mSkinIndex == 3 ? card->videoBtn.get() : nullptr;
    }
    std::vector<std::string> AnalyticsLines() const {
        std::ifstream in(analyticsPath);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    const std::string& Tip() { return ui().TipUI->Find("Tip/Text")->GetComponent<engine::Text>()->text; }

    std::filesystem::path analyticsPath;
    std::unique_ptr<app::SimHost> host;

private:
    bool savedSdkOn_ = false;
};

}  // namespace host_test
