#pragma once
// The sound card, behind SDL_mixer. One device is open at a time; the program (or a test)
// opens it and hands it to the World with World::SetAudio. The driver is SDL's choice, or
// the one SDL_AUDIODRIVER names: "dummy" when headless, "disk" to record the mix to the
// file SDL_DISKAUDIOFILE names.
//
// The mixer's channels are split in two groups. Stream voices are lent to audio sources for
// their one looping or restartable sound (the music), so that stopping a source can never
// cut a shot that happened to reuse its channel. One-shot voices carry overlapping effects;
// there are enough of them for a burst of mini-gun fire, and when all are busy the oldest
// one gives way.
//
// Clips can be decoded ahead on a worker thread (DecodeAhead) while the game loads; a clip
// asked for before its decode has finished waits for it, so what is played is always whole.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Expected.h"

namespace engine {

class AudioClip;
class ClipDecoder;
class Resources;

class AudioDevice {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kOutputChannels = 2;
    static constexpr int kStreamVoices = 8;
    static constexpr int kOneShotVoices = 32;
    // Frames the mixer makes at a time: 1024 is 23 ms, short enough that a shot sounds with
    // the muzzle flash.
    static constexpr int kBufferFrames = 1024;

    static Expected<std::unique_ptr<AudioDevice>> Open();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The name of the SDL driver in use ("pulseaudio", "dummy", "disk", ...).
    std::string driverName() const;

    // A clip by file path, decoded on first use and kept until the device closes. A file that is
    // being decoded ahead is waited for, not decoded twice.
    Expected<AudioClip*> LoadClip(const std::filesystem::path& file);
    // Starts decoding `files` on a worker thread, in order, and returns at once; each is then
    // handed to the clip cache when first loaded (waiting for it if need be). Files already
    // decoded are left out. A batch still under way is finished first.
    void DecodeAhead(const std::vector<std::filesystem::path>& files);
    // How many files of the batch under way are not decoded yet (0 with none).
    size_t clipsDecodingAhead() const;
    // A clip by resource path (content root first, then the generated assets), cached under
    // that path: after the first call a lookup costs one hash of the path and no allocation.
    // A path that fails (no such file, or a file that does not decode) is reported on stderr
    // once, naming the file, when it is first asked for; it keeps failing with the same message
    // without touching the disk, so a sound that does not load plays as silence.
    Expected<AudioClip*> LoadResourceClip(Resources& resources, std::string_view resourcePath);

    // Plays `clip` once on a free one-shot voice at `volume` (0..1). Returns the voice.
    int PlayOneShot(const AudioClip& clip, float volume);

    // Stream voices, lent to one audio source at a time. -1 when all are lent.
    int AcquireStreamVoice();
    void ReleaseStreamVoice(int voice);
    // Starts `clip` from its beginning on `voice`, replacing whatever it played.
    void PlayOnVoice(int voice, const AudioClip& clip, float volume, bool loop);
    void SetVoiceVolume(int voice, float volume);
    void StopVoice(int voice);
    bool IsVoicePlaying(int voice) const;

    // Hears the mix as the card gets it: called on the audio thread after each buffer is mixed,
    // with its interleaved 16-bit stereo frames. A sound played from inside the tap starts at
    // the head of the next buffer, so a tap that plays by buffer count places sounds exactly
    // (the audio test records and schedules with it). An empty tap removes it.
    using MixTap = std::function<void(const int16_t* frames, int frameCount)>;
    void SetMixTap(MixTap tap);

private:
    static void RunMixTap(void* self, uint8_t* stream, int bytes);
    AudioDevice() = default;

    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct ResourceEntry {
        AudioClip* clip = nullptr;
        std::string error;
    };

    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clipsByFile_;
    std::unordered_map<std::string, ResourceEntry, PathHash, std::equal_to<>> clipsByResource_;
    // The roots the resource cache was filled from; another content root starts it afresh.
    std::filesystem::path resourceContentRoot_;
    std::filesystem::path resourceGeneratedRoot_;
    std::vector<bool> streamVoiceLent_ = std::vector<bool>(kStreamVoices, false);
    MixTap mixTap_;
    std::unique_ptr<ClipDecoder> decoder_;  // the batch being decoded ahead, if any
};

}  // namespace engine
