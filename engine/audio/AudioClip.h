#pragma once
// A decoded sound: the whole file converted once, at load, into the device's own format
// (44.1 kHz, stereo, signed 16-bit), so that playing it is a copy into the mix and nothing
// is decoded during a fight. The two music tracks are clips too: at about 5 MB each they
// are small enough to keep decoded, and a decoded clip loops sample-exactly.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::filesystem::path& file() const { return file_; }
    // Interleaved stereo frames, exactly what the mixer adds into its output.
    std::span<const int16_t> samples() const;
    size_t frameCount() const { return samples().size() / 2; }
    double seconds() const;

private:
    friend class AudioDevice;
    AudioClip(std::filesystem::path file, Mix_Chunk* chunk)
        : file_(std::move(file)), chunk_(chunk) {}

    std::filesystem::path file_;
    Mix_Chunk* chunk_ = nullptr;
};

}  // namespace engine
