#include "engine/audio/ClipDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace engine {

Expected<Mix_Chunk*> ClipDecoder::DecodeFile(const std::string& file) {
    // The file is opened and closed here, not by the mixer: on a file it cannot decode the
    // mixer returns without closing what it was given to free.
    SDL_RWops* stream = SDL_RWFromFile(file.c_str(), "rb");
    if (!stream) return Error{"audio: cannot open \"" + file + "\": " + SDL_GetError()};
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
    SDL_RWclose(stream);
    if (!chunk) return Error{"audio: cannot load \"" + file + "\": " + Mix_GetError()};
    return chunk;
}

ClipDecoder::ClipDecoder(std::vector<std::string> files) {
    slots_.reserve(files.size());
    for (std::string& file : files) {
        Slot slot;
        slot.file = std::move(file);
        slots_.push_back(std::move(slot));
    }
    worker_ = SDL_CreateThread(
        [](void* self) {
            static_cast<ClipDecoder*>(self)->Run();
            return 0;
        },
        "ClipDecoder", this);
    if (!worker_) Run();  // no thread to be had: decode here, before the caller goes on
}

ClipDecoder::~ClipDecoder() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    if (worker_) SDL_WaitThread(worker_, nullptr);
    for (Slot& slot : slots_)
        if (!slot.taken && slot.chunk) Mix_FreeChunk(slot.chunk);
}

void ClipDecoder::Run() {
    for (Slot& slot : slots_) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
        }
        // Decoded outside the lock; the slot's fields are published by `done` under it.
        Expected<Mix_Chunk*> chunk = DecodeFile(slot.file);
        std::lock_guard lock(mutex_);
        if (chunk) {
            slot.chunk = *chunk;
        } else {
            slot.error = chunk.error();
        }
        slot.done = true;
        finished_.notify_all();
    }
}

bool ClipDecoder::Holds(const std::string& file) const {
    return std::any_of(slots_.begin(), slots_.end(),
                       [&](const Slot& slot) { return !slot.taken && slot.file == file; });
}

Expected<Mix_Chunk*> ClipDecoder::Take(const std::string& file) {
    auto slot = std::find_if(slots_.begin(), slots_.end(),
                             [&](const Slot& s) { return !s.taken && s.file == file; });
    if (slot == slots_.end()) return Error{"audio: \"" + file + "\" is not being decoded"};
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return slot->done; });
    slot->taken = true;
    ++taken_;
    if (!slot->chunk) return Error{slot->error};
    return slot->chunk;
}

std::vector<std::string> ClipDecoder::heldFiles() const {
    std::vector<std::string> files;
    for (const Slot& slot : slots_)
        if (!slot.taken) files.push_back(slot.file);
    return files;
}

size_t ClipDecoder::unfinished() const {
    std::lock_guard lock(mutex_);
    return size_t(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.done; }));
}

}  // namespace engine
