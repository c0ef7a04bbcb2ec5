#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipDecoder.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// Channels 0 .. kStreamVoices-1 are stream voices, the rest one-shot voices.
constexpr int kStreamGroup = 1;
constexpr int kOneShotGroup = 2;

bool deviceOpen = false;

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

Expected<std::unique_ptr<AudioDevice>> AudioDevice::Open() {
    if (deviceOpen) return Error{"audio: a device is already open"};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Error{std::string("audio: cannot start SDL audio: ") + SDL_GetError()};
    // No format changes allowed: SDL converts for the card, and every clip is decoded into
    // exactly this format once, at load.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames, nullptr,
                            0) != 0) {
        std::string message = std::string("audio: cannot open the mixer: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error{message};
    }
    constexpr int total = kStreamVoices + kOneShotVoices;
    if (Mix_AllocateChannels(total) != total) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error{"audio: cannot allocate " + std::to_string(total) + " mixer channels"};
    }
    Mix_ReserveChannels(kStreamVoices);
    Mix_GroupChannels(0, kStreamVoices - 1, kStreamGroup);
    Mix_GroupChannels(kStreamVoices, total - 1, kOneShotGroup);
    deviceOpen = true;
    return std::unique_ptr<AudioDevice>(new AudioDevice());
}

void AudioDevice::SetMixTap(MixTap tap) {
    // The mixer's own lock keeps the audio thread out while the tap changes.
    Mix_SetPostMix(nullptr, nullptr);
    mixTap_ = std::move(tap);
    if (mixTap_) Mix_SetPostMix(&AudioDevice::RunMixTap, this);
}

void AudioDevice::RunMixTap(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    if (device->mixTap_)
        device->mixTap_(reinterpret_cast<const int16_t*>(stream),
                        bytes / static_cast<int>(sizeof(int16_t) * kOutputChannels));
}

AudioDevice::~AudioDevice() {
    decoder_.reset();  // the worker decodes into the open mixer's format
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    clipsByResource_.clear();
    clipsByFile_.clear();  // chunks are freed while the mixer is still open
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

std::string AudioDevice::driverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

Expected<AudioClip*> AudioDevice::LoadClip(const std::filesystem::path& file) {
    std::string key = file.lexically_normal().string();
    if (auto it = clipsByFile_.find(key); it != clipsByFile_.end()) return it->second.get();
    Expected<Mix_Chunk*> chunk = Error{""};
    if (decoder_ && decoder_->Holds(key)) {
        chunk = decoder_->Take(key);
        if (decoder_->allTaken()) decoder_.reset();
    } else {
        chunk = ClipDecoder::DecodeFile(key);
    }
    if (!chunk) return Error{chunk.error()};
    auto clip = std::unique_ptr<AudioClip>(new AudioClip(key, *chunk));
    AudioClip* raw = clip.get();
    clipsByFile_.emplace(std::move(key), std::move(clip));
    return raw;
}

void AudioDevice::DecodeAhead(const std::vector<std::filesystem::path>& files) {
    // Whatever the last batch still holds goes to the cache first (a file that failed is
    // decoded again, and fails again, when it is next asked for).
    if (decoder_)
        for (const std::string& held : decoder_->heldFiles()) (void)LoadClip(held);
    std::vector<std::string> keys;
    for (const std::filesystem::path& file : files) {
        std::string key = file.lexically_normal().string();
        if (!clipsByFile_.count(key) && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(std::move(key));
    }
    if (!keys.empty()) decoder_ = std::make_unique<ClipDecoder>(std::move(keys));
}

size_t AudioDevice::clipsDecodingAhead() const {
    return decoder_ ? decoder_->unfinished() : 0;
}

Expected<AudioClip*> AudioDevice::LoadResourceClip(Resources& resources,
                                                   std::string_view resourcePath) {
    if (resources.contentRoot() != resourceContentRoot_ ||
        resources.generatedRoot() != resourceGeneratedRoot_) {
        clipsByResource_.clear();
        resourceContentRoot_ = resources.contentRoot();
        resourceGeneratedRoot_ = resources.generatedRoot();
    }
    auto it = clipsByResource_.find(resourcePath);
    if (it == clipsByResource_.end()) {
        ResourceEntry entry;
        Expected<std::filesystem::path> file = resources.ResolveFile(resourcePath);
        if (!file) {
            entry.error = "audio: " + file.error();
        } else if (Expected<AudioClip*> clip = LoadClip(*file); !clip) {
            entry.error = clip.error();
        } else {
            entry.clip = *clip;
        }
        // Said here, once for the run, whoever asked first: a sound is not worth stopping the
        // game for, and every later play of it is silence.
        if (!entry.clip) std::fprintf(stderr, "%s; it plays as silence\n", entry.error.c_str());
        it = clipsByResource_.emplace(std::string(resourcePath), std::move(entry)).first;
    }
    if (!it->second.clip) return Error{it->second.error};
    return it->second.clip;
}

int AudioDevice::PlayOneShot(const AudioClip& clip, float volume) {
    int voice = Mix_GroupAvailable(kOneShotGroup);
    if (voice < 0) {
        voice = Mix_GroupOldest(kOneShotGroup);
        if (voice < 0) return -1;
        Mix_HaltChannel(voice);
    }
    // The volume is set while the voice is silent, so no buffer is mixed at a stale volume.
    Mix_Volume(voice, MixerVolume(volume));
    return Mix_PlayChannel(voice, clip.chunk_, 0);
}

int AudioDevice::AcquireStreamVoice() {
    for (int v = 0; v < kStreamVoices; ++v) {
        if (!streamVoiceLent_[v]) {
            streamVoiceLent_[v] = true;
            return v;
        }
    }
    return -1;
}

void AudioDevice::ReleaseStreamVoice(int voice) {
    if (voice < 0 || voice >= kStreamVoices) return;
    Mix_HaltChannel(voice);
    streamVoiceLent_[voice] = false;
}

void AudioDevice::PlayOnVoice(int voice, const AudioClip& clip, float volume, bool loop) {
    Mix_HaltChannel(voice);
    Mix_Volume(voice, MixerVolume(volume));
    Mix_PlayChannel(voice, clip.chunk_, loop ? -1 : 0);
}

void AudioDevice::SetVoiceVolume(int voice, float volume) {
    Mix_Volume(voice, MixerVolume(volume));
}

void AudioDevice::StopVoice(int voice) {
    Mix_HaltChannel(voice);
}

bool AudioDevice::IsVoicePlaying(int voice) const {
    return Mix_Playing(voice) != 0;
}

}  // namespace engine
