// Member names of the host-facing enumerations. Written out as switches so that the compiler
// warns when a member is added without its name.
#include <string>

#include "game/sdk/AdPlacements.h"
#include "game/sdk/SdkPlatformEnums.h"
#include "game/sdk/ShuShuNames.h"

namespace game {

namespace {
// Fallback shared by the NameOf overloads: the enumerator is cast to int and printed in decimal,
// so a number without a member still gives text that tells which number it was. A value of 9 reads
// "9", and a negative value keeps its minus sign.
template <class E>
std::string NumberText(E value) {
    return std::to_string(static_cast<int>(value));
}
}  // namespace

// The switch has no default on purpose: a default would count as handling every value and silence
// the compiler's warning about a member without a case. A new member therefore needs its own case
// here, not a catch-all.
std::string NameOf(SdkType value) {
    switch (value) {
        case SdkType::None: return "None";
        case SdkType::Oro: return "Oro";
        case SdkType::Google: return "Google";
        case SdkType::IOS: return "IOS";
        case SdkType::ByteDance: return "ByteDance";
    }
    // Reached only when no case matched, since each case returns. An enum class can hold an int
    // cast into it that names no member, and without this line such a value would run off the end
    // of a non-void function, which is undefined behaviour.
    return NumberText(value);
}

// The members of AppChannel start at 1, so a zero-initialised value has no case and reads "0"
// instead of a channel's name.
std::string NameOf(AppChannel value) {
    switch (value) {
        case AppChannel::Oro: return "Oro";
        case AppChannel::Google: return "Google";
        case AppChannel::IOSInland: return "IOSInland";
        case AppChannel::IOSOverseas: return "IOSOverseas";
        case AppChannel::ByteDanceMiniGame: return "ByteDanceMiniGame";
        case AppChannel::Test: return "Test";
    }
    return NumberText(value);
}

// The numbers are sparse, so neighbours of a member fall through to the decimal text: 1005 reads
// "XIAO_MI", but 1006 reads "1006". UNKNOWN is -1, not 0, so 0 also reads as a number.
std::string NameOf(ChannelName value) {
    switch (value) {
        case ChannelName::UNKNOWN: return "UNKNOWN";
        case ChannelName::XIAO_MI: return "XIAO_MI";
        case ChannelName::OPPO: return "OPPO";
        case ChannelName::VIVO: return "VIVO";
        case ChannelName::HUA_WEI: return "HUA_WEI";
        case ChannelName::HUA_WEI_FOREIGN: return "HUA_WEI_FOREIGN";
        case ChannelName::OTHER: return "OTHER";
    }
    return NumberText(value);
}

// ShuShu::DotEvent sends this text to the host, so a changed string changes the reported data
// while the code still compiles.
std::string NameOf(ShuShuEventName value) {
    switch (value) {
        case ShuShuEventName::none: return "none";
        case ShuShuEventName::uishow: return "uishow";
        case ShuShuEventName::video: return "video";
        case ShuShuEventName::levelpro: return "levelpro";
        case ShuShuEventName::btnclick: return "btnclick";
    }
    return NumberText(value);
}

// Several names differ only by a prefix or suffix: getweaponui_getweapon_video (18) and
// weaponui_getweapon_video (20) are separate members. Copying a case without changing its string
// would merge two fields in the reports, and the compiler would not notice.
std::string NameOf(ShuShuFieldName value) {
    using F = ShuShuFieldName;
    switch (value) {
        case F::none: return "none";
        case F::revive_video: return "revive_video";
        case F::revive_click: return "revive_click";
        case F::win_getreward_video: return "win_getreward_video";
        case F::win_getreward_click: return "win_getreward_click";
        case F::getskin_video: return "getskin_video";
        case F::getskin_click: return "getskin_click";
        case F::first_leader: return "first_leader";
        case F::gameLevelPro: return "gameLevelPro";
        case F::levelnum: return "levelnum";
        case F::startloading: return "startloading";
        case F::endloading: return "endloading";
        case F::skinui: return "skinui";
        case F::skinheadindex: return "skinheadindex";
        case F::skinbodyindex: return "skinbodyindex";
        case F::skinui_getskin_video: return "skinui_getskin_video";
        case F::skinui_getskin_video_complete: return "skinui_getskin_video_complete";
        case F::weaponui: return "weaponui";
        case F::getweaponui_getweapon_video: return "getweaponui_getweapon_video";
        case F::getweaponui_getweapon_video_complete: return "getweaponui_getweapon_video_complete";
        case F::weaponui_getweapon_video: return "weaponui_getweapon_video";
        case F::weaponui_getweapon_video_complete: return "weaponui_getweapon_video_complete";
        case F::fail: return "fail";
        case F::win: return "win";
    }
    return NumberText(value);
}

// The static type of the argument picks the overload. Skin exists here and in VideoSceneName and
// gives "Skin" in both, so the text alone does not tell which enumeration it came from.
std::string NameOf(IntersSceneName value) {
    switch (value) {
        case IntersSceneName::Unknown: return "Unknown";
        case IntersSceneName::Home: return "Home";
        case IntersSceneName::Pause: return "Pause";
        case IntersSceneName::Game: return "Game";
        case IntersSceneName::Win: return "Win";
        case IntersSceneName::Lose: return "Lose";
        case IntersSceneName::Skin: return "Skin";
        case IntersSceneName::Setting: return "Setting";
        case IntersSceneName::Gun: return "Gun";
        case IntersSceneName::MiniLevel: return "MiniLevel";
    }
    return NumberText(value);
}

std::string NameOf(VideoSceneName value) {
    switch (value) {
        case VideoSceneName::Revive: return "Revive";
        case VideoSceneName::MoreReward: return "MoreReward";
        case VideoSceneName::Skin: return "Skin";
        case VideoSceneName::SkinUI: return "SkinUI";
    }
    return NumberText(value);
}

std::string NameOf(BannerType value) {
    switch (value) {
        case BannerType::Bottom: return "Bottom";
        case BannerType::Top: return "Top";
    }
    return NumberText(value);
}

}  // namespace game
