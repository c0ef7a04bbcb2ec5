/*
 * Holds a video's result until ReleaseVideoResult, and posts the host's other answers to
 * messages_, so that listeners hear them when the queue delivers.
 */
#include "engine/host/HostReceiver.h"

#include "engine/host/HostMessageQueue.h"

namespace engine {

void HostReceiver::ShowVideo(std::function<void()> result) {
    if (!IsVideoReady()) return;
    heldResult_ = std::move(result);
    PlayVideo();
}

void HostReceiver::ReleaseVideoResult() {
    // Emptied before the call, because the result may ask for another video and store a new
    // result, which clearing afterwards would wipe out.
    std::function<void()> result = std::move(heldResult_);
    heldResult_ = nullptr;
    if (result) result();
}

// The listeners are looked up when the message is delivered, not when it is posted: the slots
// may be set in between.
void HostReceiver::DeliverRewardVideo(std::string code, int delayFrames) {
    // The message captures this, so the receiver must outlive its delivery; the code is moved in,
    // leaving nothing tied to the caller's string.
    messages_.Post(
        [this, code = std::move(code)] {
            if (adListener_) adListener_->RewardVideo(code);
        },
        delayFrames);
}

void HostReceiver::DeliverInitSdk(bool successful, int delayFrames) {
    messages_.Post(
        [this, successful] {
            if (!loginListener_) return;
            if (successful)
                loginListener_->InitSDKSuccessful();
            else
                loginListener_->InitSDKFail();
        },
        delayFrames);
}

void HostReceiver::DeliverLogin(bool success, int delayFrames) {
    messages_.Post(
        [this, success] {
            if (!loginListener_) return;
            if (success)
                loginListener_->LoginSuccess();
            else
                loginListener_->LoginFail();
        },
        delayFrames);
}

}  // namespace engine
