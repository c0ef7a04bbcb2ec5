// The desktop test's side of the game: natives of stillfire.hosttest.Game that start a
// headless world with the JNI receiver installed and the facade made, run its frames, ask the
// facade for videos, interstitials, logins, reports and the channel, and tell Java what the
// game's callbacks saw. Each outcome is written down with the frame it came in and marked
// when it did not come on the game's thread, at a frame's delivery point, outside the request
// (the Java side compares the marks).
#include <jni.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/host/jni/HostNatives.h"
#include "engine/host/jni/JniHostReceiver.h"
#include "engine/host/jni/JniStrings.h"
#include "game/sdk/QuillSdk.h"

namespace {

JavaVM* virtualMachine = nullptr;

struct Session {
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::JniHostReceiver> receiver;
    std::thread::id gameThread;
    int frames = 0;
    bool inRequest = false;
    std::mutex outcomesLock;  // an outcome on a wrong thread must still be written down
    std::vector<std::string> outcomes;
};
Session* session = nullptr;

void ThrowJava(JNIEnv* env, const std::string& message) {
    env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), message.c_str());
}

bool Running(JNIEnv* env) {
    if (!session) ThrowJava(env, "no game is running");
    return session != nullptr;
}

void Record(const std::string& what) {
    std::string mark = what + "@" + std::to_string(session->frames);
    if (std::this_thread::get_id() != session->gameThread) mark += "!thread";
    if (session->inRequest) mark += "!request";
    if (!session->world->inFrame()) mark += "!outside-frame";
    std::lock_guard guard(session->outcomesLock);
    session->outcomes.push_back(std::move(mark));
}

// Runs a request of the game, marking outcomes that come inside it.
template <class Fn>
void Request(Fn&& request) {
    session->inRequest = true;
    request(game::QuillSdk::Instance());
    session->inRequest = false;
}

void JNICALL Start(JNIEnv* env, jclass, jobject host) {
    if (session) return ThrowJava(env, "the game is running already");
    auto fresh = std::make_unique<Session>();
    fresh->world = std::make_unique<engine::World>(engine::WorldSettings{});
    auto receiver = engine::JniHostReceiver::Create(fresh->world->hostMessages(), virtualMachine, host);
    if (!receiver) return ThrowJava(env, receiver.error());
    fresh->receiver = std::move(receiver.value());
    // As the phone's start does: the receiver is installed before the facade is first made.
    fresh->world->SetHost(fresh->receiver.get());
    fresh->gameThread = std::this_thread::get_id();
    game::QuillSdk& sdk = game::QuillSdk::Instance();
    if (!sdk.oroSdk()) {
        game::QuillSdk::SetInstanceNull();
        fresh->world->SetHost(nullptr);
        return ThrowJava(env, "the facade built no host adapter: " + sdk.adapterError());
    }
    session = fresh.release();
}

// The receiver goes before the world: an answer that comes meanwhile is dropped instead of
// being posted to a queue that is gone.
void JNICALL Stop(JNIEnv* env, jclass) {
    if (!Running(env)) return;
    game::QuillSdk::SetInstanceNull();
    session->world->SetHost(nullptr);
    session->receiver.reset();
    session->world.reset();
    delete session;
    session = nullptr;
}

jint JNICALL Frame(JNIEnv* env, jclass) {
    if (!Running(env)) return 0;
    ++session->frames;
    session->world->Frame(1.0f / 60.0f);
    return session->frames;
}

jstring JNICALL TakeOutcomes(JNIEnv* env, jclass) {
    if (!Running(env)) return nullptr;
    std::string joined;
    {
        std::lock_guard guard(session->outcomesLock);
        for (const std::string& outcome : session->outcomes) joined += (joined.empty() ? "" : " ") + outcome;
        session->outcomes.clear();
    }
    return engine::jni::ToJava(env, joined);
}

void JNICALL Note(JNIEnv* env, jclass, jstring what) {
    if (Running(env)) Record("host:" + engine::jni::FromJava(env, what));
}

void JNICALL RequestVideo(JNIEnv* env, jclass) {
    if (!Running(env)) return;
    Request([](game::QuillSdk& sdk) {
        sdk.ShowVideo("Revive", [] { Record("video-success"); }, [] { Record("video-fail"); });
    });
}

jboolean JNICALL HasInters(JNIEnv* env, jclass) {
    return Running(env) && game::QuillSdk::Instance().HasInters() ? JNI_TRUE : JNI_FALSE;
}

void JNICALL ShowInters(JNIEnv* env, jclass) {
    if (Running(env)) Request([](game::QuillSdk& sdk) { sdk.ShowInters("Pause"); });
}

void JNICALL ReportWin(JNIEnv* env, jclass, jint levelNum) {
    if (!Running(env)) return;
    game::QuillSdk::Instance().ShuShuDotEvent(game::ShuShuEventName::levelpro, game::ShuShuFieldName::win,
                                              static_cast<int>(levelNum));
}

void JNICALL ReportReviveClick(JNIEnv* env, jclass) {
    if (!Running(env)) return;
    game::QuillSdk::Instance().ShuShuDotEvent(game::ShuShuEventName::btnclick, game::ShuShuFieldName::revive_click,
                                              std::string("1"));
}

// Straight to the receiver from a thread the virtual machine has never seen, as the phone's
// game thread is.
void JNICALL ReportFromNativeThread(JNIEnv* env, jclass, jstring text) {
    if (!Running(env)) return;
    const std::string json = engine::jni::FromJava(env, text);
    std::thread native([&] { session->receiver->ReportCustomEvent(json); });
    native.join();
}

void JNICALL Login(JNIEnv* env, jclass) {
    if (!Running(env)) return;
    Request([](game::QuillSdk& sdk) { sdk.Login([] { Record("login-success"); }, [] { Record("login-fail"); }); });
}

jboolean JNICALL LoginFlag(JNIEnv* env, jclass) {
    return Running(env) && session->receiver->loginFlag() ? JNI_TRUE : JNI_FALSE;
}

jint JNICALL Channel(JNIEnv* env, jclass) { return Running(env) ? game::QuillSdk::Instance().GetChannelName() : 0; }

jboolean JNICALL HasGameCounsel(JNIEnv* env, jclass) {
    return Running(env) && game::QuillSdk::Instance().HasGameCounsel() ? JNI_TRUE : JNI_FALSE;
}

template <class Fn>
JNINativeMethod Native(const char* name, const char* signature, Fn* fn) {
    return {const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(fn)};
}

}  // namespace

// What the phone's activity library does at its load: the host's natives are registered;
// here the test's own natives as well.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    virtualMachine = vm;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    if (engine::Status registered = engine::jni::RegisterHostNatives(env); !registered) {
        std::fprintf(stderr, "%s\n", registered.error().c_str());
        return JNI_ERR;
    }
    const JNINativeMethod natives[] = {
        Native("start", "(Lstillfire/host/Host;)V", &Start),
        Native("stop", "()V", &Stop),
        Native("frame", "()I", &Frame),
        Native("takeOutcomes", "()Ljava/lang/String;", &TakeOutcomes),
        Native("note", "(Ljava/lang/String;)V", &Note),
        Native("requestVideo", "()V", &RequestVideo),
        Native("hasInters", "()Z", &HasInters),
        Native("showInters", "()V", &ShowInters),
        Native("reportWin", "(I)V", &ReportWin),
        Native("reportReviveClick", "()V", &ReportReviveClick),
        Native("reportFromNativeThread", "(Ljava/lang/String;)V", &ReportFromNativeThread),
        Native("login", "()V", &Login),
        Native("loginFlag", "()Z", &LoginFlag),
        Native("channel", "()I", &Channel),
        Native("hasGameCounsel", "()Z", &HasGameCounsel),
    };
    jclass game = env->FindClass("stillfire/hosttest/Game");
    if (!game || env->RegisterNatives(game, natives, sizeof natives / sizeof natives[0]) != JNI_OK) {
        env->ExceptionDescribe();
        return JNI_ERR;
    }
    return JNI_VERSION_1_6;
}
