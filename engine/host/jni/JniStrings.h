#pragma once
// Text between the game (UTF-8) and Java (UTF-16). JNI's own "UTF" calls speak a modified
// UTF-8 that differs for characters outside the basic plane (and a phone's checked JNI aborts
// on real UTF-8 there), so the game's text goes through UTF-16 both ways.
#include <jni.h>

#include <string>

namespace engine::jni {

// A new local reference; nullptr when Java is out of memory (an exception is then pending).
// Malformed UTF-8 becomes U+FFFD.
jstring ToJava(JNIEnv* env, const std::string& utf8);
// The empty text for a null reference.
std::string FromJava(JNIEnv* env, jstring text);

}  // namespace engine::jni
