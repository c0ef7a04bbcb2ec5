/*
 * Turns the Java host's static calls into posts on the receiver whose handle they carry. The
 * natives convert their arguments and go through Deliver, which finds the receiver in the table of
 * live ones. RegisterHostNatives binds names and signatures to the Java class, and until it has
 * succeeded a host's answer has no function to land in.
 */
#include "engine/host/jni/HostNatives.h"

#include <cstdio>
#include <string>

#include "engine/host/jni/JniHostReceiver.h"
#include "engine/host/jni/JniStrings.h"

namespace engine::jni {

namespace {

// `post` has run, or been skipped, by the time this returns, so the lambdas below may capture
// their locals by reference.
void Deliver(jlong handle, const char* what, const std::function<void(JniHostReceiver&)>& post) {
    if (!JniHostReceiver::WithReceiver(static_cast<int64_t>(handle), post))
        std::fprintf(stderr, "host: %s for receiver %lld, which is gone; dropped\n", what,
                     static_cast<long long>(handle));
}

void JNICALL RewardVideo(JNIEnv* env, jclass, jlong receiver, jstring code) {
    // A null code is the empty one: the video was not watched.
    const std::string text = FromJava(env, code);
    Deliver(receiver, "a video's end", [&](JniHostReceiver& r) { r.DeliverRewardVideo(text); });
}

void JNICALL LoginResult(JNIEnv*, jclass, jlong receiver, jboolean success) {
    Deliver(receiver, "a login's outcome", [&](JniHostReceiver& r) { r.DeliverLogin(success == JNI_TRUE); });
}

void JNICALL InitSdkResult(JNIEnv*, jclass, jlong receiver, jboolean successful) {
    Deliver(receiver, "the start-up's outcome", [&](JniHostReceiver& r) { r.DeliverInitSdk(successful == JNI_TRUE); });
}

// Each signature must match the C++ parameters after the environment and the class: J is the jlong
// handle, Z the jboolean.
const JNINativeMethod kNatives[] = {
    {const_cast<char*>("rewardVideo"), const_cast<char*>("(JLjava/lang/String;)V"),
     reinterpret_cast<void*>(&RewardVideo)},
    {const_cast<char*>("loginResult"), const_cast<char*>("(JZ)V"), reinterpret_cast<void*>(&LoginResult)},
    {const_cast<char*>("initSdkResult"), const_cast<char*>("(JZ)V"), reinterpret_cast<void*>(&InitSdkResult)},
};

}  // namespace

Status RegisterHostNatives(JNIEnv* env) {
    jclass type = env->FindClass(kNativeHostClass);
    if (!type) {
        // The failed lookup leaves a Java exception pending, which would disturb the caller's next
        // JNI call.
        env->ExceptionClear();
        return Error{std::string("host natives: no class ") + kNativeHostClass};
    }
    // Registered one by one, so that a mismatch names the method.
    for (const JNINativeMethod& native : kNatives) {
        // A failure here leaves the natives before this one registered.
        if (env->RegisterNatives(type, &native, 1) != JNI_OK) {
            env->ExceptionClear();
            env->DeleteLocalRef(type);
            return Error{std::string("host natives: ") + kNativeHostClass + " has no native " + native.name +
                         native.signature};
        }
    }
    env->DeleteLocalRef(type);
    return Ok();
}

}  // namespace engine::jni
