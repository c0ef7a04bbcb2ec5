#pragma once
// How the game asks for an advertisement at a placement: the placement is turned into its
// member name and handed to the facade's instance.
#include <functional>

#include "game/sdk/AdPlacements.h"

namespace game::QuillSdkExtension {

void ShowInters(IntersSceneName sceneName);
void ShowVideo(VideoSceneName sceneName, std::function<void()> success, std::function<void()> fail);

}  // namespace game::QuillSdkExtension
