/*
 * Both calls go through QuillSdk::Instance(), so asking for an advertisement can itself create the
 * facade and start up its host adapter.
 */
#include "game/sdk/QuillSdkExtension.h"

#include "game/sdk/QuillSdk.h"

namespace game::QuillSdkExtension {

void ShowInters(IntersSceneName sceneName) { QuillSdk::Instance().ShowInters(NameOf(sceneName)); }

void ShowVideo(VideoSceneName sceneName, std::function<void()> success, std::function<void()> fail) {
    QuillSdk::Instance().ShowVideo(NameOf(sceneName), std::move(success), std::move(fail));
}

}  // namespace game::QuillSdkExtension
