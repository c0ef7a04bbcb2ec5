#pragma once
// A headless world for the facade, with the build switch and the facade's statics put back
// after every test.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ScriptedOroSdk.h"
#include "engine/core/World.h"
#include "game/sdk/AppConfig.h"
#include "game/sdk/QuillSdk.h"

namespace sdk_test {

class SdkWorldFixture : public ::testing::Test {
protected:
    SdkWorldFixture() : savedSdkOn_(game::AppConfig::SDK_ON) {}

    ~SdkWorldFixture() override {
        game::QuillSdk::SetInstanceNull();
        game::QuillSdk::OnVideoRewardSuccessEvent.Clear();
        game::AppConfig::SDK_ON = savedSdkOn_;
    }

    // The facade with the scripted host built into it, as the Android build would have it.
    ScriptedOroSdk& BuildScriptedHost() {
        game::QuillSdk& sdk = game::QuillSdk::Instance();
        sdk.BuildOroSdkInstance(kScriptedOroSdkName);
        auto* host = dynamic_cast<ScriptedOroSdk*>(sdk.oroSdk());
        if (!host) throw std::runtime_error("scripted host not built: " + sdk.adapterError());
        return *host;
    }

    bool savedSdkOn_;
    engine::World world{engine::WorldSettings{}};
};

}  // namespace sdk_test
