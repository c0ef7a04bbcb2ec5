#pragma once
// Where in the game an advertisement is asked for. The facade receives a placement as its
// member name ("Pause", "Revive"); the banner position crosses to the host as its number.
#include <string>

namespace game {

enum class IntersSceneName { Unknown = 0, Home = 1, Pause = 2, Game = 3, Win = 4, Lose = 5, Skin = 6, Setting = 7, Gun = 8, MiniLevel = 9 };

enum class VideoSceneName { Revive = 0, MoreReward = 1, Skin = 2, SkinUI = 3 };

// The game always asks for Bottom.
enum class BannerType { Bottom = 0, Top = 1 };

// A value with no member reads as its decimal text.
std::string NameOf(IntersSceneName value);
std::string NameOf(VideoSceneName value);
std::string NameOf(BannerType value);

}  // namespace game
