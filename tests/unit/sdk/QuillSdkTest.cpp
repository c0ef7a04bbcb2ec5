// The facade: its fixed answers without a host, its forwarding to a host, and the
// rewarded-video flow.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "SdkWorldFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "game/sdk/QuillSdk.h"
#include "game/sdk/QuillSdkExtension.h"

namespace {

using game::QuillSdk;
using sdk_test::ScriptedOroSdk;

using QuillSdkTest = sdk_test::SdkWorldFixture;

// What the facade answers with no host behind it. Both "switch off" and "switch on but no
// adapter" (the desktop) must give exactly these.
void ExpectHostlessAnswers(QuillSdk& sdk) {
    // Video is the one thing offered without a host, and it fits ShowVideo below: the reward is
    // granted at once, so a caller that asks first still gets to its reward.
    EXPECT_TRUE(sdk.HasVideo());
    EXPECT_FALSE(sdk.HasInters());
    EXPECT_FALSE(sdk.HasBigNative());
    EXPECT_FALSE(sdk.HasExit());
    EXPECT_FALSE(sdk.HasGameCounsel());
    EXPECT_EQ(sdk.GetChannelName(), -1);
    EXPECT_EQ(sdk.SdkType(), game::SdkType::Oro);

    // The list is compared straight after each call with no frame in between, so the success
    // callbacks must run inside ShowVideo and Login themselves. The list grows across both: the
    // video leaves "success", then the login adds "login", and neither failure callback runs.
    std::vector<std::string> ran;
    sdk.ShowVideo("Revive", [&] { ran.push_back("success"); }, [&] { ran.push_back("fail"); });
    EXPECT_EQ(ran, std::vector<std::string>{"success"});
    sdk.Login([&] { ran.push_back("login"); }, [&] { ran.push_back("login failed"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"success", "login"}));
    // Callers that pass no callbacks are fine too.
    sdk.ShowVideo("Revive", {}, {});
    // Login can be called with no arguments, while ShowVideo is given empty functions; the facade
    // must check a callback before running it, because calling an empty std::function throws.
    sdk.Login();
    // The operations without an answer have nowhere to go and must not fail.
    sdk.ShowInters("Pause");
    sdk.ShowBanner(game::BannerType::Bottom);
    sdk.HideBanner();
    sdk.ShowBigNative();
    sdk.HideBigNative();
    sdk.Exit();
}

TEST_F(QuillSdkTest, InstanceIsMadeOnceOnAnObjectThatSurvivesSceneLoads) {
    // The facade is made lazily: asking HasInstance creates nothing, while the first Instance()
    // call builds the object and later calls return the same one.
    EXPECT_FALSE(QuillSdk::HasInstance());
    QuillSdk& sdk = QuillSdk::Instance();
    EXPECT_TRUE(QuillSdk::HasInstance());
    EXPECT_EQ(&QuillSdk::Instance(), &sdk);
    EXPECT_EQ(sdk.gameObject().name(), "QuillSdk");
    EXPECT_EQ(world.Find("QuillSdk"), &sdk.gameObject());

    // This object is the control. It must be gone after the load, which proves that the scene
    // really was replaced and that the facade survived it.
    world.CreateObject("SceneObject");
    auto emptyScene = engine::TemplateLoader::NewTemplateObject("Main");
    world.LoadScene(*emptyScene);
    EXPECT_EQ(world.Find("SceneObject"), nullptr);
    EXPECT_EQ(world.Find("QuillSdk"), &sdk.gameObject());
    EXPECT_EQ(&QuillSdk::Instance(), &sdk);
}

TEST_F(QuillSdkTest, SetInstanceNullForgetsAndTheNextUseMakesAnother) {
    QuillSdk& first = QuillSdk::Instance();
    // Forgetting clears only what HasInstance and Instance go by; the next Instance() call then
    // builds a new facade instead of finding the first again.
    QuillSdk::SetInstanceNull();
    EXPECT_FALSE(QuillSdk::HasInstance());
    QuillSdk& second = QuillSdk::Instance();
    EXPECT_NE(&first, &second);
}

TEST_F(QuillSdkTest, DestroyingTheFacadeObjectForgetsTheInstance) {
    QuillSdk& sdk = QuillSdk::Instance();
    world.Destroy(&sdk.gameObject());
    // Checked with no frame after Destroy, so the instance must already be forgotten when Destroy
    // returns, and a later Instance() call cannot hand out the destroyed facade.
    EXPECT_FALSE(QuillSdk::HasInstance());
}

TEST_F(QuillSdkTest, SwitchOffAnswersFixedDefaults) {
    game::AppConfig::SDK_ON = false;
    QuillSdk& sdk = QuillSdk::Instance();
    EXPECT_FALSE(sdk.IsEnable());
    ExpectHostlessAnswers(sdk);
}

TEST_F(QuillSdkTest, DesktopWithSwitchOnBuildsNoHostAndAnswersAsSwitchOff) {
    game::AppConfig::SDK_ON = true;
    QuillSdk& sdk = QuillSdk::Instance();
    EXPECT_TRUE(sdk.IsEnable());
    // Having no host here is not an error: the adapter message stays empty, unlike after a failed
    // build, which leaves the same null host and reporter but sets the message.
    EXPECT_EQ(sdk.oroSdk(), nullptr);
    EXPECT_EQ(sdk.shuShu(), nullptr);
    EXPECT_EQ(sdk.adapterError(), "");
    ExpectHostlessAnswers(sdk);
}

TEST_F(QuillSdkTest, SwitchOffSilencesAHostThatWasBuilt) {
    // Each flag is set to the opposite of the hostless answer: videoReady is false where HasVideo
    // must say true, and the other four are true where the facade must say false. An answer that
    // leaked through from the host would therefore show.
    ScriptedOroSdk& host = BuildScriptedHost();
    host.videoReady = false;
    host.exitSupported = true;
    host.intersReady = true;
    host.bigNativeReady = true;
    host.gameCounsel = true;
    host.calls.clear();
    // The switch goes off after the host was built, so the facade has to look at it on each call
    // and not only when it is created.
    game::AppConfig::SDK_ON = false;
    ExpectHostlessAnswers(QuillSdk::Instance());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(QuillSdkTest, RecordingAnswersAreFixed) {
    // The second pass meets the facade made in the first, so the answers may depend neither on the
    // switch nor on its value at creation.
    for (bool on : {true, false}) {
        game::AppConfig::SDK_ON = on;
        QuillSdk& sdk = QuillSdk::Instance();
        EXPECT_FALSE(sdk.CanRecord());
        EXPECT_FALSE(sdk.StartRecord());
        EXPECT_TRUE(sdk.StopRecord());
        EXPECT_FALSE(sdk.CanShareRecord());
        EXPECT_EQ(sdk.GetRecordDuration(), 0.0f);
    }
}

TEST_F(QuillSdkTest, AFailedAdapterBuildPlaysOnHostless) {
    QuillSdk& sdk = QuillSdk::Instance();
    std::ostringstream captured;
    // The error stream is redirected only around the build. It must be restored before the local
    // buffer goes out of scope, and before a failing check can print, or std::cerr would be left
    // pointing at a destroyed buffer.
    std::streambuf* saved = std::cerr.rdbuf(captured.rdbuf());
    sdk.BuildOroSdkInstance("Quill.ByteDanceSdkInstance");
    std::cerr.rdbuf(saved);

    const std::string message =
        "Quill.ByteDanceSdkInstance 不可转为 IOroSdk,请检查是否引入Quill.ByteDanceSdkInstance";
    EXPECT_EQ(sdk.adapterError(), message);
    // The same text goes to adapterError and to the error stream, written once and ended by a
    // single newline.
    EXPECT_EQ(captured.str(), message + "\n");
    EXPECT_EQ(sdk.oroSdk(), nullptr);
    EXPECT_EQ(sdk.shuShu(), nullptr);
    ExpectHostlessAnswers(sdk);
    // Reporting with no host goes nowhere and does not fail.
    sdk.ShuShuDotEvent(game::ShuShuEventName::levelpro, game::ShuShuFieldName::win, 5);
    sdk.ShuShuDotEvent(game::ShuShuEventName::btnclick, game::ShuShuFieldName::revive_click, std::string("1"));
    sdk.ShuShuDotEvent(game::ShuShuEventName::video, game::ShuShuFieldName::revive_video, 1.5f);
}

TEST_F(QuillSdkTest, HostIsBuiltOnceWithTheVideoOutcomeWiredIn) {
    ScriptedOroSdk& host = BuildScriptedHost();
    EXPECT_TRUE(host.sdkOn);
    EXPECT_EQ(host.calls, std::vector<std::string>{"InitializeSdk"});
    EXPECT_TRUE(host.videoOutcome != nullptr);
    ASSERT_NE(QuillSdk::Instance().shuShu(), nullptr);
    // The reporter sends through the host itself, so the two are made together; after a failed
    // build both are null.
    EXPECT_EQ(QuillSdk::Instance().shuShu()->Caller, &host);

    // A second build under the same name is ignored: the host keeps its address and InitializeSdk
    // is not called again.
    QuillSdk::Instance().BuildOroSdkInstance(sdk_test::kScriptedOroSdkName);
    EXPECT_EQ(QuillSdk::Instance().oroSdk(), &host);
    EXPECT_EQ(host.calls, std::vector<std::string>{"InitializeSdk"});
}

TEST_F(QuillSdkTest, ForwardsToTheHostAndAnswersWithItsAnswers) {
    ScriptedOroSdk& host = BuildScriptedHost();
    QuillSdk& sdk = QuillSdk::Instance();
    // Cleared before the queries, so the exact list at the end also shows that asking HasVideo and
    // the others records no call on the host.
    host.calls.clear();

    // Both values are tried because an answer fixed inside the facade would match one pass and
    // fail the other.
    for (bool ready : {false, true}) {
        host.videoReady = host.intersReady = host.bigNativeReady = host.exitSupported = host.gameCounsel = ready;
        EXPECT_EQ(sdk.HasVideo(), ready);
        EXPECT_EQ(sdk.HasInters(), ready);
        EXPECT_EQ(sdk.HasBigNative(), ready);
        EXPECT_EQ(sdk.HasExit(), ready);
        EXPECT_EQ(sdk.HasGameCounsel(), ready);
    }
    host.channel = 1182;
    EXPECT_EQ(sdk.GetChannelName(), 1182);

    // The host records the banner type as a number: Bottom arrives as 0 and Top as 1.
    sdk.ShowBanner(game::BannerType::Bottom);
    sdk.ShowBanner(game::BannerType::Top);
    sdk.HideBanner();
    sdk.ShowInters("Pause");
    game::QuillSdkExtension::ShowInters(game::IntersSceneName::Win);
    sdk.ShowVideo("Revive", {}, {});
    sdk.ShowBigNative();
    sdk.HideBigNative();
    sdk.Exit();
    sdk.Login();
    // Placements stop at the facade: the host is asked without them.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ShowBanner(0)", "ShowBanner(1)", "HideBanner", "ShowInters",
                                                    "ShowInters", "ShowVideo", "ShowBigNative", "HideBigNative",
                                                    "Exit", "Login"}));
}

TEST_F(QuillSdkTest, LoginOutcomeComesFromTheHost) {
    ScriptedOroSdk& host = BuildScriptedHost();
    std::vector<std::string> ran;
    QuillSdk::Instance().Login([&] { ran.push_back("in"); }, [&] { ran.push_back("out"); });
    // With a host, Login only hands the callbacks over; neither runs until the host answers,
    // unlike the hostless login, which succeeds inside the call.
    EXPECT_TRUE(ran.empty());
    // Login callbacks are not used up by the first answer, as video callbacks are: the failure
    // runs "out", and the success after it still runs "in".
    host.DeliverLogin(false);
    host.DeliverLogin(true);
    EXPECT_EQ(ran, (std::vector<std::string>{"out", "in"}));
}

TEST_F(QuillSdkTest, ReportsReachTheHostAsDocumentsInTheirValueForm) {
    ScriptedOroSdk& host = BuildScriptedHost();
    QuillSdk& sdk = QuillSdk::Instance();
    // The type of the value decides its JSON form: the int 5 is written bare, the text "1" keeps
    // its quotes, and 2.5f is written as 2.5 because a float holds it exactly.
    sdk.ShuShuDotEvent(game::ShuShuEventName::levelpro, game::ShuShuFieldName::win, 5);
    sdk.ShuShuDotEvent(game::ShuShuEventName::btnclick, game::ShuShuFieldName::revive_click, std::string("1"));
    sdk.ShuShuDotEvent(game::ShuShuEventName::video, game::ShuShuFieldName::revive_video, 2.5f);
    // With the switch off, a reporter that exists still reports.
    game::AppConfig::SDK_ON = false;
    sdk.ShuShuDotEvent(game::ShuShuEventName::levelpro, game::ShuShuFieldName::fail, std::string("3/1"));
    EXPECT_EQ(host.reports, (std::vector<std::string>{
                                R"({"eventName":"levelpro","data":{"win":5}})",
                                R"({"eventName":"btnclick","data":{"revive_click":"1"}})",
                                R"({"eventName":"video","data":{"revive_video":2.5}})",
                                R"({"eventName":"levelpro","data":{"fail":"3/1"}})",
                            }));
}

// The rewarded-video flow with a host: outcomes arrive later and run the stored callbacks.
class RewardedVideoTest : public sdk_test::SdkWorldFixture {
protected:
    void SetUp() override {
        host = &BuildScriptedHost();
        host->videoReady = true;
        // The handler logs into the same list as the callbacks, so the tests can check both that
        // the event was raised and that it came after the success callback.
        QuillSdk::OnVideoRewardSuccessEvent.Add([this] { ran.push_back("event"); });
    }

    // The text is taken by value and copied into the lambda, because the callback runs long after
    // this call has returned.
    std::function<void()> Record(std::string what) {
        return [this, what] { ran.push_back(what); };
    }

    ScriptedOroSdk* host = nullptr;
    // One log for callbacks and event, in the order they ran.
    std::vector<std::string> ran;
};

TEST_F(RewardedVideoTest, NothingRunsUntilTheOutcomeArrives) {
    game::QuillSdkExtension::ShowVideo(game::VideoSceneName::Revive, Record("success"), Record("fail"));
    EXPECT_TRUE(ran.empty());
    host->DeliverVideoOutcome(true);
    EXPECT_EQ(ran, (std::vector<std::string>{"success", "event"}));
}

TEST_F(RewardedVideoTest, FailedVideoRunsOnlyTheFailureCallback) {
    QuillSdk::Instance().ShowVideo("Revive", Record("success"), Record("fail"));
    // A failure raises no success event, so "event" must be missing here as well as "success".
    host->DeliverVideoOutcome(false);
    EXPECT_EQ(ran, std::vector<std::string>{"fail"});
}

TEST_F(RewardedVideoTest, TheLaterShowVideoOwnsTheOutcome) {
    QuillSdk& sdk = QuillSdk::Instance();
    sdk.ShowVideo("Revive", Record("first success"), Record("first fail"));
    // The second call replaces both stored callbacks. Those of the first video are dropped without
    // running, its failure callback included, so one outcome settles only the latest request.
    sdk.ShowVideo("SkinUI", Record("second success"), Record("second fail"));
    host->DeliverVideoOutcome(true);
    EXPECT_EQ(ran, (std::vector<std::string>{"second success", "event"}));
}

// A duplicate or late outcome from the host pays nothing twice: the first one takes the
// callbacks away (a win's bonus, a new gun's WeaponNum would be granted again otherwise).
TEST_F(RewardedVideoTest, AnOutcomeIsToldOnceAndADuplicateOrLateOnePaysNothing) {
    QuillSdk& sdk = QuillSdk::Instance();
    sdk.ShowVideo("Revive", Record("success"), {});
    host->DeliverVideoOutcome(true);
    host->DeliverVideoOutcome(true);
    host->DeliverVideoOutcome(false);
    EXPECT_EQ(ran, (std::vector<std::string>{"success", "event"}));
    ran.clear();
    sdk.ShowVideo("Revive", Record("success"), Record("fail"));
    host->DeliverVideoOutcome(false);
    // The failure has already taken both callbacks away, so this success finds nothing to run and
    // must not raise the event either.
    host->DeliverVideoOutcome(true);
    EXPECT_EQ(ran, (std::vector<std::string>{"fail"})) << "a success after the failure raises nothing";
}

TEST_F(RewardedVideoTest, ASuccessCallbackMayStartTheNextVideo) {
    QuillSdk& sdk = QuillSdk::Instance();
    // The facade has to take the stored callbacks out before it runs one. If it cleared them
    // afterwards, it would wipe out those that the nested ShowVideo has just stored.
    sdk.ShowVideo("Revive", [&] {
        ran.push_back("first success");
        sdk.ShowVideo("Revive", Record("second success"), Record("second fail"));
        ran.push_back("first done");
    }, {});
    // The first outcome runs the outer callback to its end and then raises the event; the nested
    // video only waits. The second outcome belongs to that video and adds "second success" and
    // "event", which makes five entries.
    host->DeliverVideoOutcome(true);
    host->DeliverVideoOutcome(true);
    EXPECT_EQ(ran, (std::vector<std::string>{"first success", "first done", "event", "second success", "event"}));
    host->DeliverVideoOutcome(true);
    EXPECT_EQ(ran.size(), 5u) << "the second video's outcome came once";
}

TEST_F(RewardedVideoTest, HostlessVideoGrantsAtOnceWithoutTheSuccessEvent) {
    // The host exists but is bypassed once the switch is off, so success runs inside ShowVideo.
    // The event is tied to an outcome from the host and stays silent.
    game::AppConfig::SDK_ON = false;
    game::QuillSdkExtension::ShowVideo(game::VideoSceneName::SkinUI, Record("success"), Record("fail"));
    EXPECT_EQ(ran, std::vector<std::string>{"success"});
}

}  // namespace
