#include "engine/host/jni/JniThreadEnv.h"

#include <cstdio>

namespace engine::jni {

namespace {

// The phone's jni.h hands the environment back as JNIEnv**, the desktop's as void**.
#ifdef __ANDROID__
using EnvOut = JNIEnv**;
#else
using EnvOut = void**;
#endif

// Detaches, at the thread's end, a thread that ThreadEnv attached.
struct Attachment {
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment attachment;

}  // namespace

JNIEnv* ThreadEnv(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) {
        std::fprintf(stderr, "host: this virtual machine offers no JNI 1.6 environment\n");
        return nullptr;
    }
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("stillfire-game"), nullptr};
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<EnvOut>(&env), &args) != JNI_OK) {
        std::fprintf(stderr, "host: could not attach this thread to the virtual machine\n");
        return nullptr;
    }
    attachment.vm = vm;
    return env;
}

}  // namespace engine::jni
