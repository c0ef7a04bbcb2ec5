#pragma once
// The phone's host receiver: every platform operation is a call on a Java host object (the
// activity's side of the advertising, analytics and login services; its methods are the
// interface stillfire.host.Host, java/ beside this file). The host answers through the
// natives of stillfire.host.NativeHost (HostNatives.h), from any thread, naming this
// receiver by its handle(); the answers are posted to the world's message queue, so the game
// hears them at the delivery point of its next frame, on its own thread.
//
// Calls may come from any thread: a thread the virtual machine does not know is attached for
// the call. A Java exception thrown by the host is cleared and printed on stderr with the
// method's name, and the call answers false (or -1).
//
// The receiver posts to its world's queue: let it go before the world.
#include <jni.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Expected.h"
#include "engine/host/HostReceiver.h"

namespace engine {

class JniHostReceiver : public HostReceiver {
public:
    // Holds `host` (any reference valid on the calling thread; a global reference of its own
    // is kept) and looks its methods up once. Fails, naming the method and its signature,
    // when the host's class lacks one. On success the host hears setReceiver(handle()).
    static Expected<std::unique_ptr<JniHostReceiver>> Create(HostMessageQueue& messages, JavaVM* vm, jobject host);
    // Tells the host setReceiver(0); answers that still come for this handle are dropped.
    ~JniHostReceiver() override;

    void ShowBanner(const std::string& bannerType) override;
    void HideBanner() override;
    bool IsIntersReady() override;
    void ShowInters() override;
    bool IsVideoReady() override;
    bool IsBigNativeReady() override;
    void ShowBigNative() override;
    void HideBigNative() override;
    void Exit() override;
    bool OffersExitDialog() override;
    void ReportCustomEvent(const std::string& json) override;
    void Login() override;
    void Logout() override;
    int CallActivityInt(std::string_view method) override;

    // The number by which the host names this receiver in its answers; never 0, never reused.
    int64_t handle() const { return handle_; }

    // Runs `use` with the live receiver of `handle`, under the lock that keeps it alive
    // meanwhile; false (nothing run) when no receiver has that handle.
    static bool WithReceiver(int64_t handle, const std::function<void(JniHostReceiver&)>& use);

    // The host's methods, in the order of the interface stillfire.host.Host.
    enum class Method {
        SetReceiver,
        ShowBanner,
        HideBanner,
        IsIntersReady,
        ShowInters,
        IsVideoReady,
        PlayVideo,
        IsBigNativeReady,
        ShowBigNative,
        HideBigNative,
        Exit,
        OffersExitDialog,
        ReportCustomEvent,
        Login,
        Logout,
        CallActivityInt,
        Count
    };

protected:
    void PlayVideo() override;

private:
    JniHostReceiver(HostMessageQueue& messages, JavaVM* vm, jobject host, int64_t handle);

    // The calls, each on the calling thread's environment, with no argument or one text.
    void CallVoid(Method method, const std::string* text = nullptr);
    bool CallBool(Method method);
    void CallSetReceiver(int64_t handle);

    JavaVM* vm_;
    jobject host_;  // a global reference
    std::array<jmethodID, static_cast<size_t>(Method::Count)> methods_{};
    int64_t handle_;
};

}  // namespace engine
