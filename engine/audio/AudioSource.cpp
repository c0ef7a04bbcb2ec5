/*
 * Turns requests to play, stop and change volume into calls on the world's audio device, noting
 * plays and one-shots so they can be read back with no device. The source's own clip sounds on a
 * stream voice borrowed at the first Play whose clip loads and kept through Stop until the
 * component is destroyed; one-shots go straight to the device and leave that voice alone. Code
 * that uses the voice asks Voice for it first, which drops one lent by another device; isPlaying
 * is const and makes that comparison itself.
 */
#include "engine/audio/AudioSource.h"

#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

const bool registered = RegisterComponent<AudioSource>("AudioSource")
                            .Field("clip", &AudioSource::clip)
                            .Field("volume", &AudioSource::volume)
                            .Field("loop", &AudioSource::loop)
                            .Method("Play", &AudioSource::Play)
                            .Method("Stop", &AudioSource::Stop);

}  // namespace

AudioDevice* AudioSource::device() const {
    return world().audio();
}

int AudioSource::Voice(bool acquire) {
    AudioDevice* dev = device();
    if (voice_ >= 0 && voiceDevice_ != dev) {
        // The device that lent the voice is gone (or was replaced); its voice means nothing.
        voice_ = -1;
        voiceDevice_ = nullptr;
    }
    // A source that already holds a voice keeps it, so repeated plays take no second one from the
    // pool.
    if (voice_ < 0 && acquire && dev) {
        voice_ = dev->AcquireStreamVoice();
        if (voice_ >= 0) {
            voiceDevice_ = dev;
        } else {
            std::fprintf(
                stderr, "audio: object \"%s\": every stream voice is in use, \"%s\" stays silent\n",
                gameObject().name().c_str(), clip.c_str());
        }
    }
    return voice_;
}

void AudioSource::ReleaseVoice() {
    // Voice(false) first forgets a voice from a replaced device, so voiceDevice_ is dereferenced
    // only when it is the current one.
    if (Voice(false) >= 0) voiceDevice_->ReleaseStreamVoice(voice_);
    voice_ = -1;
    voiceDevice_ = nullptr;
}

void AudioSource::OnCreate() {
    // Decoded now, not at the first Play; a clip that cannot be loaded is reported by the
    // device, once, and later plays of it stay silent.
    AudioDevice* dev = device();
    if (!dev || clip.empty()) return;
    dev->LoadResourceClip(world().resources(), clip);
}

void AudioSource::Play() {
    playing_ = true;
    ++playCount_;
    AudioDevice* dev = device();
    if (!dev || clip.empty()) return;
    Expected<AudioClip*> c = dev->LoadResourceClip(world().resources(), clip);
    if (!c) return;
    if (int voice = Voice(true); voice >= 0) dev->PlayOnVoice(voice, **c, volume, loop);
}

void AudioSource::Stop() {
    playing_ = false;
    if (int voice = Voice(false); voice >= 0) voiceDevice_->StopVoice(voice);
}

void AudioSource::PlayOneShot(const std::string& clipPath, float volumeScale) {
    ++oneShotCount_;
    lastOneShot_ = clipPath;
    // Keeps the scale alone: with volume 0.5 and volumeScale 0.5 the device gets 0.25 and this
    // reads 0.5.
    lastOneShotVolume_ = volumeScale;
    AudioDevice* dev = device();
    if (!dev || clipPath.empty()) return;
    if (Expected<AudioClip*> c = dev->LoadResourceClip(world().resources(), clipPath))
        dev->PlayOneShot(**c, volume * volumeScale);
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    AudioDevice* dev = device();
    if (!dev) return true;
    // A clip that ran out by itself leaves playing_ set, so with a device the voice decides.
    return voice_ >= 0 && voiceDevice_ == dev && dev->IsVoicePlaying(voice_);
}

void AudioSource::SetClip(std::string_view clipPath) {
    clip.assign(clipPath);
}

void AudioSource::SetVolume(float newVolume) {
    volume = newVolume;
    if (int voice = Voice(false); voice >= 0) voiceDevice_->SetVoiceVolume(voice, volume);
}

void AudioSource::OnHide() {
    // A hidden object makes no sound: its clip stops as it would with Stop.
    Stop();
}

void AudioSource::OnDestroyed() {
    ReleaseVoice();
}

}  // namespace engine
