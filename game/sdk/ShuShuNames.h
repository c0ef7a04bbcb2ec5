#pragma once
// The analytics vocabulary: every event the game reports is an event name and a field name
// from these two lists. The host receives the member names as text ("levelpro", "win"), so a
// member's spelling and case are part of the data, typos and all.
#include <string>

namespace game {

enum class ShuShuEventName { none = 0, uishow = 1, video = 2, levelpro = 3, btnclick = 4 };

enum class ShuShuFieldName {
    none = 0,
    revive_video = 1,
    revive_click = 2,
    win_getreward_video = 3,
    win_getreward_click = 4,
    getskin_video = 5,
    getskin_click = 6,
    first_leader = 7,
    gameLevelPro = 8,
    levelnum = 9,
    startloading = 10,
    endloading = 11,
    skinui = 12,
    skinheadindex = 13,
    skinbodyindex = 14,
    skinui_getskin_video = 15,
    skinui_getskin_video_complete = 16,
    weaponui = 17,
    getweaponui_getweapon_video = 18,
    getweaponui_getweapon_video_complete = 19,
    weaponui_getweapon_video = 20,
    weaponui_getweapon_video_complete = 21,
    fail = 22,
    win = 23,
};

// A value with no member reads as its decimal text.
std::string NameOf(ShuShuEventName value);
std::string NameOf(ShuShuFieldName value);

}  // namespace game
