#pragma once
// The JNI environment of the calling thread. The game's thread on a phone is a native thread
// the virtual machine has never seen, and hosts answer from threads of their own, so every
// call into Java first finds (or makes) the thread's environment.
#include <jni.h>

namespace engine::jni {

// The calling thread's environment, attaching the thread to `vm` (as a daemon, so it never
// holds the virtual machine open) when it is not attached yet; a thread attached here is
// detached when it ends. nullptr when the thread cannot be attached.
JNIEnv* ThreadEnv(JavaVM* vm);

}  // namespace engine::jni
