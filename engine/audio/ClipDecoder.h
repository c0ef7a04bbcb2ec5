#pragma once
// Sound files decoded on a thread of their own, in the order given, while the caller goes on
// (the loading screen parses the main scene meanwhile). A file's result is handed over once,
// by Take, which waits for that file when its decode has not finished yet. Nothing outside
// this class sees a chunk before its samples are complete, so the mixer, which is only ever
// given handed-over chunks, never reads a sound that is still being decoded.
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Expected.h"

struct SDL_Thread;

struct Mix_Chunk;

namespace engine {

class ClipDecoder {
public:
    // A file decoded into the open mixer's format; the error names the file. Any thread.
    static Expected<Mix_Chunk*> DecodeFile(const std::string& file);

    // Starts the worker on `files` (normalised paths). Needs the mixer open until destroyed.
    explicit ClipDecoder(std::vector<std::string> files);
    // Stops after the file under way and frees every chunk that was not handed over.
    ~ClipDecoder();
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    // Whether `file` is one of the files and has not been handed over yet.
    bool Holds(const std::string& file) const;
    // Waits until `file` is decoded and hands its chunk (now the caller's) or its error over.
    // Only for a file that Holds.
    Expected<Mix_Chunk*> Take(const std::string& file);
    // The files not handed over yet, in order.
    std::vector<std::string> heldFiles() const;
    // Whether every file has been handed over (the worker has then finished).
    bool allTaken() const { return taken_ == slots_.size(); }
    // Files whose decode has not finished yet.
    size_t unfinished() const;

private:
    struct Slot {
        std::string file;
        Mix_Chunk* chunk = nullptr;
        std::string error;
        bool done = false;   // written by the worker under mutex_
        bool taken = false;  // caller's side only
    };
    void Run();

    std::vector<Slot> slots_;
    size_t taken_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    bool stop_ = false;
    // An SDL thread, not a std::thread: SDL keeps per-thread state (its error text) that it
    // frees only for threads it made.
    SDL_Thread* worker_ = nullptr;
};

}  // namespace engine
