#pragma once
// The natives through which a Java host answers the game: the static methods of
// stillfire.host.NativeHost (java/ beside this file). Each takes the receiver's handle and
// posts the answer to that receiver's world, from whatever thread the host calls on; an
// answer for a receiver that is gone is dropped with a line on stderr.
#include <jni.h>

#include "engine/core/Expected.h"

namespace engine::jni {

inline constexpr const char* kNativeHostClass = "stillfire/host/NativeHost";

// Registers the natives on stillfire.host.NativeHost. Call it where the class is visible to
// the environment's class loader: in the library's JNI_OnLoad, or from a Java call.
Status RegisterHostNatives(JNIEnv* env);

}  // namespace engine::jni
