#pragma once
// A component that makes sound at its object: one clip of its own, played with Play and
// stopped with Stop (the music, looping when `loop` is set), and any number of overlapping
// one-shots on top. Clips are resource paths ("audio/PistolShoot.wav"), decoded once by the
// World's audio device.
//
// With no device (World::audio() is null: headless runs and logic tests) a source keeps its
// whole state - its clip, whether it was told to play, how many one-shots it was asked for -
// and makes no sound, so the game's rules about sound can be tested without a sound card.
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class AudioDevice;

class AudioSource : public Component {
public:
    // Template fields. Changing them directly takes effect at the next Play; SetClip and
    // SetVolume act on the sound that is playing.
    std::string clip;
    float volume = 1.0f;
    bool loop = false;

    // Starts the source's clip from its beginning (restarting it if it plays).
    void Play();
    // Stops the source's clip; one-shots already sounding play out.
    void Stop();
    // Plays `clipPath` once at volume x volumeScale, overlapping whatever plays.
    void PlayOneShot(const std::string& clipPath, float volumeScale = 1.0f);

    // With a device: whether the source's clip is sounding (a clip that is not looped stops
    // by itself). With none: whether Play was called since the last Stop.
    bool isPlaying() const;
    // Copies into the clip's own buffer, so switching between two tunes allocates nothing.
    void SetClip(std::string_view clipPath);
    void SetVolume(float newVolume);

    // What was asked of the source, for checks that run without a device.
    int oneShotCount() const { return oneShotCount_; }
    const std::string& lastOneShot() const { return lastOneShot_; }
    float lastOneShotVolume() const { return lastOneShotVolume_; }
    int playCount() const { return playCount_; }

protected:
    void OnCreate() override;
    void OnHide() override;
    void OnDestroyed() override;

private:
    AudioDevice* device() const;
    // The stream voice lent by the current device, or -1; acquires one when `acquire` is set.
    int Voice(bool acquire);
    void ReleaseVoice();

    bool playing_ = false;
    int playCount_ = 0;
    int oneShotCount_ = 0;
    std::string lastOneShot_;
    float lastOneShotVolume_ = 0.0f;
    AudioDevice* voiceDevice_ = nullptr;  // the device that lent voice_
    int voice_ = -1;
};

}  // namespace engine
