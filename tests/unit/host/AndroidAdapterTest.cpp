// The Android adapter against a scripted host: what each facade call asks of the host, and how
// the host's answers come back - as messages delivered at a frame's delivery point, never inside
// the request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedHostReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/host/HostMessageQueue.h"
#include "engine/host/HostReceiverComponent.h"
#include "game/sdk/AppConfig.h"
#include "game/sdk/ExitBtnChecker.h"
#include "game/sdk/OroSdkInstance.h"
#include "game/sdk/OroSdkListeners.h"
#include "game/sdk/QuillSdk.h"
#include "game/sdk/QuillSdkExtension.h"

namespace {

using game::QuillSdk;
using host_test::ScriptedHostReceiver;

// Runs the facade in a world that has a scripted host. The switch and the host are set in the
// constructor, before a test first calls Sdk(), because the choice of adapter depends on them. The
// facade instance, the success event and the switch are static and outlive a test, so the
// destructor resets them; its body runs while the world and host members still exist.
class AndroidAdapter : public ::testing::Test {
protected:
    AndroidAdapter() : savedSdkOn_(game::AppConfig::SDK_ON) {
        game::AppConfig::SDK_ON = true;
        world.SetHost(&host);
    }
    ~AndroidAdapter() override {
        QuillSdk::SetInstanceNull();
        QuillSdk::OnVideoRewardSuccessEvent.Clear();
        game::AppConfig::SDK_ON = savedSdkOn_;
    }

    // The facade, which builds the adapter because the world has a host.
    QuillSdk& Sdk() { return QuillSdk::Instance(); }
    // Makes a callback that notes its name in ran when called. It holds a pointer to the fixture,
    // so it must not be called after the test has ended.
    game::QuillSdk::Callback Record(std::string what) {
        return [this, what] { ran.push_back(what); };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }

    // Initialised before the constructor's body sets the switch, so it holds the value from before
    // the test.
    bool savedSdkOn_;
    engine::World world{engine::WorldSettings{}};
    // The host posts its answers to this world's queue, so the world has to be declared first;
    // members are destroyed in reverse order, so the host also goes first.
    ScriptedHostReceiver host{world.hostMessages()};
    std::vector<std::string> ran;
};

TEST_F(AndroidAdapter, IsBuiltWhereAHostIsAndSetsUpItsReceiverAndListenerObjectsOnce) {
    QuillSdk& sdk = Sdk();
    ASSERT_NE(dynamic_cast<game::OroSdkInstance*>(sdk.oroSdk()), nullptr) << sdk.adapterError();
    ASSERT_NE(sdk.shuShu(), nullptr);
    engine::GameObject* receiver = world.Find("OroReceive");
    engine::GameObject* listeners = world.Find("OroSdkADListener");
    ASSERT_TRUE(receiver && listeners);
    ASSERT_NE(receiver->GetComponent<engine::HostReceiverComponent>(), nullptr);
    EXPECT_EQ(receiver->GetComponent<engine::HostReceiverComponent>()->receiver(), &host);
    EXPECT_EQ(host.adListener(), listeners->GetComponent<game::OroSdkADListener>());
    EXPECT_EQ(host.loginListener(), listeners->GetComponent<game::OroSdkLoginListener>());
    ASSERT_NE(listeners->GetComponent<game::ExitBtnChecker>(), nullptr);

    // Both survive a scene load.
    auto scene = engine::TemplateLoader::NewTemplateObject("Scene");
    // The scene needs some content of its own; the receiver and listener objects are not part of
    // it and must still be the same objects after the load.
    engine::TemplateLoader::AddTemplateChild(*scene, "Floor");
    world.LoadScene(*scene);
    Frames(1);
    EXPECT_EQ(world.Find("OroReceive"), receiver);
    EXPECT_EQ(world.Find("OroSdkADListener"), listeners);

    // A facade made again finds both objects and puts no second exit checker on the back key.
    engine::GameObject& oldFacade = sdk.gameObject();
    // Without this the next Sdk() call would not build a new facade. The host and the two helper
    // objects stay as they were, which is the state the second set-up has to cope with.
    QuillSdk::SetInstanceNull();
    world.Destroy(&oldFacade);
    Frames(1);
    QuillSdk& again = Sdk();
    ASSERT_NE(again.oroSdk(), nullptr);
    size_t receivers = 0, listenerObjects = 0, checkers = 0;
    // Find gives one object at most and would not show a duplicate, so the roots are counted; each
    // comparison adds 0 or 1.
    for (size_t i = 0; i < world.rootCount(); ++i) {
        const engine::GameObject* root = world.root(i);
        receivers += root->name() == "OroReceive";
        listenerObjects += root->name() == "OroSdkADListener";
        for (size_t c = 0; c < root->componentCount(); ++c)
            checkers += dynamic_cast<const game::ExitBtnChecker*>(root->component(c)) != nullptr;
    }
    EXPECT_EQ(receivers, 1u);
    EXPECT_EQ(listenerObjects, 1u);
    EXPECT_EQ(checkers, 1u);
    // The new adapter hears the video outcomes.
    again.ShowVideo("Revive", Record("success"), Record("fail"));
    // The host's defaults are code "1" and no delay, so the answer queued during the request
    // arrives in this one frame. It has to pass through the old listener object to the new
    // adapter.
    Frames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"success"});
}

TEST_F(AndroidAdapter, EachFacadeCallReachesTheHostAsTheAdapterSendsIt) {
    QuillSdk& sdk = Sdk();
    host.intersReady = true;
    host.bigNativeReady = true;
    host.exitDialog = true;
    // Cleared after the adapter is built, so that the list compared below holds only the calls
    // made from here on.
    host.calls.clear();
    sdk.ShowBanner(game::BannerType::Bottom);
    sdk.ShowBanner(game::BannerType::Top);
    sdk.HideBanner();
    sdk.ShowInters("Win");
    sdk.ShowBigNative();
    sdk.HideBigNative();
    sdk.Exit();
    // The banner position travels as text, "0" for Bottom and "1" for Top. The scene name "Win"
    // does not reach the host, whose ShowInters takes no argument.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ShowBanner(0)", "ShowBanner(1)", "HideBanner", "ShowInters",
                                                    "ShowBigNative", "HideBigNative", "Exit"}));
    // Questions are the host's answers, whichever way they go.
    for (const bool ready : {true, false}) {
        // One value for all four answers, tried both ways, so an adapter that returned a constant
        // would fail in one of the two rounds.
        host.intersReady = host.videoReady = host.bigNativeReady = host.exitDialog = ready;
        EXPECT_EQ(sdk.HasInters(), ready);
        EXPECT_EQ(sdk.HasVideo(), ready);
        EXPECT_EQ(sdk.HasBigNative(), ready);
        EXPECT_EQ(sdk.HasExit(), ready);
    }
    // An interstitial asked for with none ready: the host shows nothing.
    host.calls.clear();
    sdk.ShowInters("Pause");
    // The request is passed on even with nothing ready, and the host decides. A video is handled
    // the other way round: with none ready the host is not called at all.
    EXPECT_EQ(host.calls, std::vector<std::string>{"ShowInters(none ready)"});

    // Analytics: one document per event, in the three value forms.
    sdk.ShuShuDotEvent(game::ShuShuEventName::levelpro, game::ShuShuFieldName::win, 5);
    sdk.ShuShuDotEvent(game::ShuShuEventName::btnclick, game::ShuShuFieldName::revive_click, std::string("1"));
    sdk.ShuShuDotEvent(game::ShuShuEventName::video, game::ShuShuFieldName::revive_video, 0.5f);
    // The type of the value decides its JSON form: the int 5 and the float 0.5 stand bare, while
    // the string "1" keeps its quotes.
    EXPECT_EQ(host.reports, (std::vector<std::string>{R"({"eventName":"levelpro","data":{"win":5}})",
                                                      R"({"eventName":"btnclick","data":{"revive_click":"1"}})",
                                                      R"({"eventName":"video","data":{"revive_video":0.5}})"}));
}

TEST_F(AndroidAdapter, TheChannelComesFromTheActivityAndOnlyTheForeignChannelHasNoCounsel) {
    QuillSdk& sdk = Sdk();
    struct Case {
        int channel;
        bool counsel;
    };
    // Of these channels only 1182 has no counsel; even -1, which the scripted host also gives for
    // a method it does not know, counts as having it.
    for (const Case c : {Case{1182, false}, Case{1005, true}, Case{1012, true}, Case{-1, true}}) {
        host.channel = c.channel;
        host.calls.clear();
        EXPECT_EQ(sdk.GetChannelName(), c.channel);
        // Every round asks the host again and exactly once, so a changed channel is seen at once
        // and not taken from an earlier answer.
        EXPECT_EQ(host.calls, std::vector<std::string>{"CallActivityInt(requestChannelValue)"});
        EXPECT_EQ(sdk.HasGameCounsel(), c.counsel) << c.channel;
    }
}

TEST_F(AndroidAdapter, AVideosOutcomeCodeDecidesAndArrivesAtAFramesDeliveryPointNotInsideTheRequest) {
    struct Case {
        const char* code;
        const char* outcome;
    };
    // Only "1" counts as watched; an empty code and a negative one fail just as "0" does.
    for (const Case c : {Case{"1", "success"}, Case{"0", "fail"}, Case{"", "fail"}, Case{"-3", "fail"}}) {
        QuillSdk& sdk = Sdk();
        ran.clear();
        host.videoCode = c.code;
        host.videoDelayFrames = 2;
        game::QuillSdkExtension::ShowVideo(game::VideoSceneName::Revive, Record("success"), Record("fail"));
        EXPECT_TRUE(ran.empty()) << "nothing inside the request";
        EXPECT_TRUE(host.holdsVideoResult());
        Frames(2);
        EXPECT_TRUE(ran.empty()) << "the host answers after two frames more";
        // A delay of 2 lets two delivery points pass, so the answer comes at the third frame after
        // the request.
        Frames(1);
        EXPECT_EQ(ran, std::vector<std::string>{c.outcome}) << "code '" << c.code << "'";
        // A watched video releases the held result; another code leaves it held.
        EXPECT_EQ(host.holdsVideoResult(), std::string(c.code) != "1") << c.code;
        // After any code but "1" the result is still held, so it is let go here to give the next
        // case a fresh start.
        host.ReleaseVideoResult();
    }
}

TEST_F(AndroidAdapter, AVideoAskedForWithNoneReadyFailsOnTheNextFrame) {
    QuillSdk& sdk = Sdk();
    host.videoReady = false;
    host.calls.clear();
    sdk.ShowVideo("Revive", Record("success"), Record("fail"));
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(host.calls.empty()) << "the host is not asked to play";
    // The failure is decided without the host, but it still waits for a frame, so a caller never
    // gets its callback inside its own request.
    Frames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"fail"});
    // More frames show that the failure is told once and not repeated.
    Frames(3);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(AndroidAdapter, ADuplicateOrLateOutcomeFromTheHostPaysNothingTwice) {
    QuillSdk& sdk = Sdk();
    int successEvents = 0;
    // The handler refers to a local variable of this test while the event is static; the fixture's
    // destructor clears the event.
    QuillSdk::OnVideoRewardSuccessEvent.Add([&] { ++successEvents; });
    sdk.ShowVideo("Revive", Record("success"), Record("fail"));
    host.DeliverRewardVideo("1");  // the host's own answer and a duplicate, and a late failure
    host.DeliverRewardVideo("0", 5);
    // Long enough for the late "0" as well, which is held back five frames. The request has by
    // then been settled by the first "1", so neither callback may run again.
    Frames(10);
    EXPECT_EQ(ran, std::vector<std::string>{"success"});
    EXPECT_EQ(successEvents, 1);
}

TEST_F(AndroidAdapter, ALoginSetsTheFlagAndAFailureLogsOutBeforeTheFailureIsTold) {
    QuillSdk& sdk = Sdk();
    host.loginDelayFrames = 1;
    host.calls.clear();
    sdk.Login(Record("logged in"), Record("login failed"));
    EXPECT_EQ(host.calls, std::vector<std::string>{"Login"});
    EXPECT_TRUE(ran.empty());
    // The delay of 1 skips the first delivery point, so the login is answered in the second frame.
    Frames(2);
    EXPECT_EQ(ran, std::vector<std::string>{"logged in"});
    EXPECT_TRUE(host.loginFlag());

    host.loginSucceeds = false;
    host.calls.clear();
    // This failure callback also writes into the host's call list, so that one list shows its
    // place after the Logout.
    sdk.Login([this] { ran.push_back("logged in"); }, [this] {
        ran.push_back("login failed");
        host.calls.push_back("(failure told)");
    });
    Frames(2);
    EXPECT_EQ(ran.back(), "login failed");
    EXPECT_FALSE(host.loginFlag());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Login", "Logout", "(failure told)"}));

    // The host's start-up failing also lowers the flag; its success changes nothing.
    host.SetLoginFlag(true);
    host.DeliverInitSdk(true);
    Frames(1);
    EXPECT_TRUE(host.loginFlag());
    host.DeliverInitSdk(false);
    Frames(1);
    EXPECT_FALSE(host.loginFlag());
}

// The host's answers run once a frame, after the first frames of new objects and before the
// physics steps, in the order they came, whatever thread posted them.
TEST(HostMessages, AreDeliveredInOrderAtTheStartOfTheFrameBeforeTheSteps) {
    engine::World world{engine::WorldSettings{}};
    std::vector<std::string> seen;
    struct Recorder : engine::Component {
        std::vector<std::string>* seen = nullptr;
        void OnStep() override { seen->push_back("step"); }
        void OnFrame() override {
            seen->push_back("frame");
            // Asked during a frame: answered at the next frame's delivery point.
            world().hostMessages().Post([s = seen] { s->push_back("answer"); });
        }
    };
    // The pointer is set before the first frame, since both callbacks use it without a check.
    world.CreateObject("Recorder").AddComponent<Recorder>().seen = &seen;
    world.hostMessages().Post([&] { seen.push_back("first"); });
    // The second argument holds this message back for one frame, so "second", posted after it, is
    // delivered before it.
    world.hostMessages().Post([&] { seen.push_back("later"); }, 1);
    world.hostMessages().Post([&] {
        seen.push_back("second");
        // Posted during a delivery, it waits for the next frame; a message that always posts
        // another therefore cannot keep one frame from ending.
        world.hostMessages().Post([&] { seen.push_back("posted while delivering"); });
    });
    // The expected lists have a single "step" per frame, so the frame length must keep giving one
    // physics step.
    world.Frame(0.02f);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "step", "frame"}));
    seen.clear();
    world.Frame(0.02f);
    // The order is that of posting: "later" before the first frame, the next one during its
    // delivery, and "answer" after its steps, in OnFrame.
    EXPECT_EQ(seen, (std::vector<std::string>{"later", "posted while delivering", "answer", "step", "frame"}));
    EXPECT_EQ(world.hostMessages().pending(), 1u);  // this frame's answer
}

}  // namespace
