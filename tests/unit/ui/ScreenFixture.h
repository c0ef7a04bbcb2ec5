#pragma once
// The main scene with a scripted advertising host, for the result screens: the test says
// whether a rewarded video is ready and reads what was reported.
#include <gtest/gtest.h>

#include "game/sdk/AppConfig.h"
#include "game/sdk/QuillSdk.h"
#include "game/ui/UIManager.h"
#include "unit/level/MainSceneFixture.h"
#include "unit/sdk/ScriptedOroSdk.h"

namespace ui_test {

class ScreenFixture : public testing_support::MainSceneFixture {
protected:
    void SetUp() override {
        savedSdkOn_ = game::AppConfig::SDK_ON;
        MainSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        game::AppConfig::SDK_ON = true;
        game::QuillSdk::Instance().BuildOroSdkInstance(sdk_test::kScriptedOroSdkName);
        host = dynamic_cast<sdk_test::ScriptedOroSdk*>(game::QuillSdk::Instance().oroSdk());
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override {
        game::AppConfig::SDK_ON = savedSdkOn_;
        MainSceneFixture::TearDown();
        game::QuillSdk::SetInstanceNull();
    }
    game::UIManager& ui() { return *game::UIManager::instance; }
    static bool Shown(const engine::ObjectRef& screen) { return screen && screen->activeSelf(); }
    // The last analytics document that mentions `field`, or "" when none did.
    std::string Report(const std::string& field) const {
        for (auto it = host->reports.rbegin(); it != host->reports.rend(); ++it)
            if (it->find(field) != std::string::npos) return *it;
        return {};
    }

    sdk_test::ScriptedOroSdk* host = nullptr;

private:
    bool savedSdkOn_ = false;
};

}  // namespace ui_test
