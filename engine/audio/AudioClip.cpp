/*
 * Frees the mixer chunk a clip owns and reads samples and duration from it without copying.
 */
#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include "engine/audio/AudioDevice.h"

namespace engine {

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

std::span<const int16_t> AudioClip::samples() const {
    if (!chunk_) return {};
    // alen counts bytes: 8 of them are 4 samples, or 2 stereo frames.
    return {reinterpret_cast<const int16_t*>(chunk_->abuf), chunk_->alen / sizeof(int16_t)};
}

double AudioClip::seconds() const {
    return static_cast<double>(frameCount()) / AudioDevice::kSampleRate;
}

}  // namespace engine
