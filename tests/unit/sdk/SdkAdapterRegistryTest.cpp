// Finding a host adapter by type name and asking it for a bundle.
#include <gtest/gtest.h>

#include <string>

#include "ScriptedOroSdk.h"
#include "game/sdk/AppConfig.h"
#include "game/sdk/SdkAdapterRegistry.h"
#include "game/sdk/SdkBundles.h"

namespace {

// Each adapter answers its tag as its sub-channel, to show which registration a lookup found.
template <int Tag>
class TaggedAdapter : public game::SdkAdapter, public game::IGetSubChannel {
public:
    explicit TaggedAdapter(bool) {}
    int GetChannelName() override { return Tag; }
};

[[maybe_unused]] const bool registeredTags[] = {
    game::RegisterSdkAdapter<TaggedAdapter<1>>("Lookup.Same"),
    game::RegisterSdkAdapter<TaggedAdapter<2>>("Same"),
    game::RegisterSdkAdapter<TaggedAdapter<3>>("Module.SuffixOnly"),
    game::RegisterSdkAdapter<TaggedAdapter<4>>("Module.ASuffixOnly"),
};

class SdkOnGuard {
public:
    explicit SdkOnGuard(bool on) : saved_(game::AppConfig::SDK_ON) { game::AppConfig::SDK_ON = on; }
    ~SdkOnGuard() { game::AppConfig::SDK_ON = saved_; }

private:
    bool saved_;
};

// The tag of the adapter found under `className`, 0 when none is.
int TagFound(const char* className) {
    try {
        return game::CreateSdkInstance<game::IGetSubChannel>(className)->GetChannelName();
    } catch (const game::SdkInstanceError&) {
        return 0;
    }
}

TEST(SdkAdapterRegistry, FindsFullNameThenShortNameThenNameEndingInIt) {
    struct Case {
        const char* className;
        int tag;
    };
    const Case cases[] = {
        {"Lookup.Same", 1},          // the full name wins over the short one
        {"Same", 2},                 // a short name registered on its own
        {"Other.Same", 2},           // ... beats the names that merely end in it
        {"Other.SuffixOnly", 3},     // found in another module by its ending, not as ASuffixOnly
        {"SuffixOnly", 3},
        {"uffixOnly", 0},            // an ending counts only at a dot
        {"Module.", 0},
        {"", 0},
        {"Nowhere.Missing", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TagFound(c.className), c.tag) << c.className;
}

TEST(SdkAdapterRegistry, FirstRegistrationOfANameIsKept) {
    EXPECT_FALSE(game::RegisterSdkAdapter<TaggedAdapter<5>>("Lookup.Same"));
    EXPECT_EQ(TagFound("Lookup.Same"), 1);
}

TEST(CreateSdkInstance, PassesTheSwitchAndReturnsTheBundle) {
    for (bool on : {true, false}) {
        SdkOnGuard guard(on);
        std::unique_ptr<game::IOroSdk> sdk = game::CreateSdkInstance<game::IOroSdk>(sdk_test::kScriptedOroSdkName);
        ASSERT_NE(sdk, nullptr);
        auto* scripted = dynamic_cast<sdk_test::ScriptedOroSdk*>(sdk.get());
        ASSERT_NE(scripted, nullptr);
        EXPECT_EQ(scripted->sdkOn, on);
    }
    // A capability of the bundle can be asked for as well.
    EXPECT_NE(game::CreateSdkInstance<game::IVideoAd>(sdk_test::kScriptedOroSdkName), nullptr);
}

TEST(CreateSdkInstance, FailsWithTheMessageTheTeamSearchesFor) {
    struct Case {
        const char* className;
        std::string expected;
    };
    const Case cases[] = {
        {"Quill.GoogleSdkInstance", "Quill.GoogleSdkInstance 不可转为 IOroSdk,请检查是否引入Quill.GoogleSdkInstance"},
        {sdk_test::kBannerOnlyAdapterName,
         "Tests.BannerOnlyAdapter 不可转为 IOroSdk,请检查是否引入Tests.BannerOnlyAdapter"},
    };
    for (const auto& c : cases) {
        try {
            game::CreateSdkInstance<game::IOroSdk>(c.className);
            ADD_FAILURE() << c.className << " was created";
        } catch (const game::SdkInstanceError& error) {
            EXPECT_EQ(std::string(error.what()), c.expected);
        }
    }
    try {
        game::CreateSdkInstance<game::IGoolgeSdk>(sdk_test::kScriptedOroSdkName);
        ADD_FAILURE() << "an Android host passed for the other bundle";
    } catch (const game::SdkInstanceError& error) {
        EXPECT_EQ(std::string(error.what()), "Tests.ScriptedOroSdk 不可转为 IGoolgeSdk,请检查是否引入Tests.ScriptedOroSdk");
    }
}

}  // namespace
