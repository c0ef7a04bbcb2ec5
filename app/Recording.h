#pragma once
// A run's recording (--record) and its playback (--replay).
//
// The file is text, one line a record, so a person can read it, diff two of them and find the
// frame of a slow frame from the report. It starts with a header:
//
//     stillfire-recording 1        the format and its version
//     seed 7
//     frames 30000                 the --frames limit, "-" when none was given
//     until-level-ends 0
//     host none                    the host mode, and the stand-in's fill
//     host-fill 1
//     no-revivals 0                how the built-in player was told to play (for the reader)
//     autoplay 1
//     steps fixed                  "fixed" (1/60 s a frame) or "real" (each frame's own step)
//     opt OptLeftHanded 1          each of the player's option keys the save held, if any
//     content -                    the content root, "-" for the game's own
//     play
//
// then one line for each frame whose input differs from what the frame before left:
//
//     <frame> [t SECONDS] [p X Y HELD] [k KEY DOWN HELD]... [s W H] [r DRAWS]
//
// t: the frame's real time step (real steps only, every frame); p: the pointer, in drawable
// pixels, and whether it is held; k: a key (by its number in engine::Key) pressed this frame
// and whether it is still held; s: the drawable size the interface was fitted to; r: how many
// numbers the built-in player drew from the game's random source before the frame (a replay
// draws the same, so the game's own sequence goes on as it did). The file ends with
// `end <frames>`, the frames the run played. A recording only starts from a save with no
// progress in it (a fresh file, `--reset-save` or `:memory:`), whose player's options it
// carries; a replay plays into a save as fresh.
//
// Recording keeps one fixed buffer that is written to the file whenever the next line would
// not fit, and at the end: steady play allocates nothing.
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "app/RunOptions.h"
#include "engine/core/Expected.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"

namespace engine {
class KeyValueStore;
}

namespace app {

inline constexpr int kRecordingVersion = 1;
inline constexpr int kKeyCount = static_cast<int>(engine::Key::Count);

// What shapes play, as the header holds it.
struct RecordingHeader {
    uint64_t seed = 1;
    std::optional<long> frames;
    bool untilLevelEnds = false;
    std::string host = "none";
    double hostFill = 1.0;
    bool noRevivals = false;
    bool autoplay = false;
    bool realSteps = false;
    std::vector<std::pair<std::string, int>> playerOptions;  // the save's option keys that were set
    std::string contentDir;  // empty: the game's own
};

// One frame's input, as the file gives it.
struct FrameInput {
    long frame = 0;
    float step = 0;
    bool hasStep = false;
    bool hasPointer = false;
    bool held = false;
    glm::vec2 pointer{0};
    uint16_t keys = 0;  // bit k: key k has a record
    std::array<uint8_t, kKeyCount> keyDown{}, keyHeld{};
    bool hasSize = false;
    glm::ivec2 size{0};
    int draws = 0;
};

struct Recording {
    RecordingHeader header;
    std::vector<FrameInput> frames;  // in frame order
    long endFrame = 0;
};

// The save must hold no progress yet: "--record/--replay needs a fresh save ..." otherwise.
engine::Status CheckFreshSave(engine::KeyValueStore& store, const char* flag);
// The player's option keys that are set in the save, with their values.
std::vector<std::pair<std::string, int>> PlayerOptionsIn(engine::KeyValueStore& store);

// Reads a whole recording; an error names the file and the line.
engine::Expected<Recording> LoadRecording(const std::string& path);
// The options a recording's run had, over those given on the command line.
void ApplyRecordingTo(const RecordingHeader& header, RunOptions& options);

class RunRecorder {
public:
    // Opens the file and writes the header; an error names the file.
    static engine::Expected<std::unique_ptr<RunRecorder>> Create(const std::string& path, const RecordingHeader& header);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // Before the frame `frame` runs, with the input as the frame will see it, the random
    // source before and after the built-in player looked, the real step (real steps only) and
    // the size the interface was fitted to (0 when none).
    void BeforeFrame(long frame, const engine::Input& input, const engine::Random& before,
                     const engine::Random& after, float step, glm::ivec2 size);
    // After the frame: what the frame left the input as, which the next frame is told apart from.
    void AfterFrame(const engine::Input& input);
    // Writes the end line and closes the file; false (said on stderr) when the file could not
    // be written.
    bool Finish(long frames);

private:
    RunRecorder(std::FILE* file, std::string path, bool realSteps);
    void Put(const char* text, int length);
    void Flush();

    std::FILE* file_;
    std::string path_;
    bool realSteps_;
    bool failed_ = false;
    bool warnedDraws_ = false;
    // What the last frame left.
    glm::vec2 pointer_{-1e30f};
    bool held_ = false;
    std::array<bool, kKeyCount> keyHeld_{};
    glm::ivec2 size_{0};
    static constexpr size_t kBufferSize = 1 << 16;
    std::array<char, kBufferSize> buffer_;
    size_t used_ = 0;
};

// Feeds a recording's input to the frames of a replay, one frame at a time.
class RunReplayer {
public:
    explicit RunReplayer(const Recording& recording) : recording_(recording) {}

    // Before the frame `frame` runs: sets the input, draws the built-in player's numbers from
    // the random source and takes the frame's step. `drawable` is the replay's window (0
    // without one): when it is the recorded size (a run without a window: the interface's
    // reference size) times or divided by a power of two, the interface is fitted to it and
    // the pointer scaled, which keeps every sum exact; otherwise the recorded size is kept.
    void BeforeFrame(long frame, engine::Input& input, engine::Random& random, glm::ivec2 drawable);
    float step() const { return step_; }
    // The size to fit the interface to (0: leave it at its reference size).
    glm::ivec2 size() const { return fitted_; }

private:
    const Recording& recording_;
    size_t next_ = 0;
    float step_ = 1.0f / 60.0f;
    glm::ivec2 recorded_{0};
    glm::ivec2 fitted_{0};
    float scale_ = 1;
    glm::vec2 pointer_{0};
};

}  // namespace app
