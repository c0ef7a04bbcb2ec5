/*
 * Forwards the platform operations to a Java object through method ids looked up once, and keeps a
 * process-wide table from handle to live receiver for the answers that come back. Create resolves
 * the ids, puts the receiver in the table and only then tells the host its handle, so that an
 * answer given at once already finds it. The destructor leaves the table first, then sends
 * setReceiver(0), then drops the global reference. Calls fetch the calling thread's environment
 * and clear whatever Java threw before they return.
 */
#include "engine/host/jni/JniHostReceiver.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "engine/host/jni/JniStrings.h"
#include "engine/host/jni/JniThreadEnv.h"

namespace engine {

namespace {

using Method = JniHostReceiver::Method;

struct JavaMethod {
    const char* name;
    const char* signature;
};

// Indexed by the Method value, so the rows must stand in the enum's order: a row out of place
// would call another host method, perhaps with the wrong arguments. A forgotten last row still
// compiles and leaves null pointers in its place.
constexpr std::array<JavaMethod, static_cast<size_t>(Method::Count)> kMethods{{
    {"setReceiver", "(J)V"},
    {"showBanner", "(Ljava/lang/String;)V"},
    {"hideBanner", "()V"},
    {"isIntersReady", "()Z"},
    {"showInters", "()V"},
    {"isVideoReady", "()Z"},
    {"playVideo", "()V"},
    {"isBigNativeReady", "()Z"},
    {"showBigNative", "()V"},
    {"hideBigNative", "()V"},
    {"exit", "()V"},
    {"offersExitDialog", "()Z"},
    {"reportCustomEvent", "(Ljava/lang/String;)V"},
    {"login", "()V"},
    {"logout", "()V"},
    {"callActivityInt", "(Ljava/lang/String;)I"},
}};

const JavaMethod& Java(Method method) { return kMethods[static_cast<size_t>(method)]; }

// The live receivers by handle. A host may answer late (a video closed as the game shuts
// down): an answer for a handle no longer here is dropped instead of reaching freed memory.
// Never destroyed, so that a receiver let go during the program's exit still finds it.
struct Registry {
    std::mutex lock;
    std::unordered_map<int64_t, JniHostReceiver*> receivers;
    // Raised before it is used, so the first handle is 1 and 0 stays free to mean no receiver.
    // Atomic because Create takes a number without holding the lock.
    std::atomic<int64_t> lastHandle{0};
};
Registry& Live() {
    static Registry* registry = new Registry;
    return *registry;
}

// Clears a pending Java exception, printing it with the host method that threw it. True when
// there was one.
bool ClearException(JNIEnv* env, const char* method) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // JNI permits very few calls while an exception is pending, so it is cleared before toString
    // is looked up and called.
    env->ExceptionClear();
    std::string what = "(no description)";
    if (thrown) {
        jclass type = env->GetObjectClass(thrown);
        jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
        auto text = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
        // toString may throw as well; that second exception is cleared too and the default
        // description stays.
        if (env->ExceptionCheck())
            env->ExceptionClear();
        else if (text)
            what = jni::FromJava(env, text);
        // A native thread has no Java frame whose return would free local references, so they are
        // released by hand; otherwise they would pile up until the thread detaches.
        if (text) env->DeleteLocalRef(text);
        env->DeleteLocalRef(type);
        env->DeleteLocalRef(thrown);
    }
    std::fprintf(stderr, "host: %s threw %s\n", method, what.c_str());
    return true;
}

}  // namespace

Expected<std::unique_ptr<JniHostReceiver>> JniHostReceiver::Create(HostMessageQueue& messages, JavaVM* vm,
                                                                     jobject host) {
    JNIEnv* env = jni::ThreadEnv(vm);
    if (!env) return Error{"host receiver: no JNI environment on this thread"};
    if (!host) return Error{"host receiver: the host object is null"};

    jclass type = env->GetObjectClass(host);
    std::array<jmethodID, static_cast<size_t>(Method::Count)> methods{};
    for (size_t i = 0; i < methods.size(); ++i) {
        // An id holds as long as its class is loaded, which the global reference to the object,
        // taken below, ensures for the receiver's lifetime.
        methods[i] = env->GetMethodID(type, kMethods[i].name, kMethods[i].signature);
        if (!methods[i]) {
            env->ExceptionClear();  // NoSuchMethodError
            env->DeleteLocalRef(type);
            return Error{std::string("host receiver: the host object has no method ") + kMethods[i].name +
                         kMethods[i].signature};
        }
    }
    env->DeleteLocalRef(type);

    jobject global = env->NewGlobalRef(host);
    if (!global) return Error{"host receiver: no global reference to the host object (out of memory)"};
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<JniHostReceiver> receiver(new JniHostReceiver(messages, vm, global, ++Live().lastHandle));
    // The ids go in before the receiver enters the table, since from then on another thread may
    // find it.
    receiver->methods_ = methods;
    {
        std::lock_guard guard(Live().lock);
        Live().receivers[receiver->handle_] = receiver.get();
    }
    // Called without the lock: a host that answers from inside setReceiver comes back through
    // WithReceiver on this same thread, and the mutex is not recursive.
    receiver->CallSetReceiver(receiver->handle_);
    return receiver;
}

JniHostReceiver::JniHostReceiver(HostMessageQueue& messages, JavaVM* vm, jobject host, int64_t handle)
    : HostReceiver(messages), vm_(vm), host_(host), handle_(handle) {}

JniHostReceiver::~JniHostReceiver() {
    {
        // Once out of the registry no answer can reach this receiver: one being delivered
        // holds the lock until it is posted.
        std::lock_guard guard(Live().lock);
        Live().receivers.erase(handle_);
    }
    // Also outside the lock, and before the global reference goes, because the call is made on
    // that object.
    CallSetReceiver(0);
    if (JNIEnv* env = jni::ThreadEnv(vm_)) env->DeleteGlobalRef(host_);
}

// `use` runs with the lock held, so a destructor on another thread waits until it returns. Inside
// `use`, creating, destroying or looking up a receiver would lock the mutex a second time.
bool JniHostReceiver::WithReceiver(int64_t handle, const std::function<void(JniHostReceiver&)>& use) {
    std::lock_guard guard(Live().lock);
    const auto found = Live().receivers.find(handle);
    if (found == Live().receivers.end()) return false;
    use(*found->second);
    return true;
}

// Apart from CallVoid because its argument is a number. The variable-argument call converts
// nothing, so the value has to be passed as the jlong that "(J)V" declares.
void JniHostReceiver::CallSetReceiver(int64_t handle) {
    JNIEnv* env = jni::ThreadEnv(vm_);
    if (!env) return;
    env->CallVoidMethod(host_, methods_[static_cast<size_t>(Method::SetReceiver)], static_cast<jlong>(handle));
    ClearException(env, Java(Method::SetReceiver).name);
}

// `text` must be given exactly for the methods whose row in kMethods takes a String, since nothing
// checks the arguments against the signature.
void JniHostReceiver::CallVoid(Method method, const std::string* text) {
    JNIEnv* env = jni::ThreadEnv(vm_);
    if (!env) return;
    const jmethodID id = methods_[static_cast<size_t>(method)];
    if (text) {
        jstring argument = jni::ToJava(env, *text);
        // Without an argument the string could not be made: the host is not called, and the
        // exception left by ToJava is cleared on the next line.
        if (argument) env->CallVoidMethod(host_, id, argument);
        ClearException(env, Java(method).name);
        if (argument) env->DeleteLocalRef(argument);
    } else {
        env->CallVoidMethod(host_, id);
        ClearException(env, Java(method).name);
    }
}

bool JniHostReceiver::CallBool(Method method) {
    JNIEnv* env = jni::ThreadEnv(vm_);
    if (!env) return false;
    const jboolean answer = env->CallBooleanMethod(host_, methods_[static_cast<size_t>(method)]);
    // After a throw the returned value means nothing, so it is dropped.
    if (ClearException(env, Java(method).name)) return false;
    return answer == JNI_TRUE;
}

void JniHostReceiver::ShowBanner(const std::string& bannerType) { CallVoid(Method::ShowBanner, &bannerType); }
void JniHostReceiver::HideBanner() { CallVoid(Method::HideBanner); }
bool JniHostReceiver::IsIntersReady() { return CallBool(Method::IsIntersReady); }
void JniHostReceiver::ShowInters() { CallVoid(Method::ShowInters); }
bool JniHostReceiver::IsVideoReady() { return CallBool(Method::IsVideoReady); }
void JniHostReceiver::PlayVideo() { CallVoid(Method::PlayVideo); }
bool JniHostReceiver::IsBigNativeReady() { return CallBool(Method::IsBigNativeReady); }
void JniHostReceiver::ShowBigNative() { CallVoid(Method::ShowBigNative); }
void JniHostReceiver::HideBigNative() { CallVoid(Method::HideBigNative); }
void JniHostReceiver::Exit() { CallVoid(Method::Exit); }
bool JniHostReceiver::OffersExitDialog() { return CallBool(Method::OffersExitDialog); }
void JniHostReceiver::ReportCustomEvent(const std::string& json) { CallVoid(Method::ReportCustomEvent, &json); }
void JniHostReceiver::Login() { CallVoid(Method::Login); }
void JniHostReceiver::Logout() { CallVoid(Method::Logout); }

// The -1 made here stands for no environment, a name that could not be turned into a Java string,
// or a throw. Any other answer is passed on as the host gave it.
int JniHostReceiver::CallActivityInt(std::string_view method) {
    JNIEnv* env = jni::ThreadEnv(vm_);
    if (!env) return -1;
    jstring name = jni::ToJava(env, std::string(method));
    if (!name) {
        ClearException(env, Java(Method::CallActivityInt).name);
        return -1;
    }
    const jint answer = env->CallIntMethod(host_, methods_[static_cast<size_t>(Method::CallActivityInt)], name);
    const bool threw = ClearException(env, Java(Method::CallActivityInt).name);
    env->DeleteLocalRef(name);
    return threw ? -1 : answer;
}

}  // namespace engine
