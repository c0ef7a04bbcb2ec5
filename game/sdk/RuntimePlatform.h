#pragma once
// Which platform the game was compiled for, as the number the facade tests to decide whether
// a host adapter exists. Only an Android build has one.

namespace game {

inline constexpr int kIPhonePlatformCode = 8;
inline constexpr int kAndroidPlatformCode = 11;
// Desktop builds (Linux, Windows, macOS) have no host: the facade builds no adapter there.
inline constexpr int kDesktopPlatformCode = 0;

constexpr int RuntimePlatformCode() {
#if defined(__ANDROID__)
    return kAndroidPlatformCode;
#else
    return kDesktopPlatformCode;
#endif
}

}  // namespace game
