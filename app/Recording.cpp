/*
 * Writes a run's inputs to a text file and plays them back. The file has a line with name and
 * version, header lines up to "play", lines of frame inputs and a closing "end" line;
 * LoadRecording accepts nothing else and names the line it stops at. RunRecorder writes just what
 * changed since the frame before, and RunReplayer keeps its state between listed frames, so the
 * two must agree on what a missing item means. Random numbers drawn by the built-in player are
 * stored as a count, which the replay draws and throws away.
 */
#include "app/Recording.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "game/core/PlayerOptions.h"

namespace app {

namespace {
constexpr const char* kMagic = "stillfire-recording";
// Keys the game writes at its first start: a save holding any of them has progress.
constexpr std::string_view kProgressKeys[] = {"UseGunIndex0", "PistolDefault", "UnlockHeadIndex0", "UnlockBodyIndex0",
                                              "NewGame",      "LevelNum",      "Money",            "Diamond"};
constexpr std::string_view kOptionKeys[] = {
    game::PlayerOptions::kJoystickPlacementKey, game::PlayerOptions::kJoystickSizeKey,
    game::PlayerOptions::kLeftHandedKey,        game::PlayerOptions::kFrameRateKey,
    game::PlayerOptions::kColourSafeSignsKey,   game::PlayerOptions::kVisionConesKey};
// More than this many draws by the built-in player in one frame is not something it does.
constexpr int kMostDraws = 64;

// Compares raw bytes, so Random has to consist of its number state alone: a member or padding that
// can differ between equal generators would make them look different.
bool SameState(const engine::Random& a, const engine::Random& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// How many numbers were drawn to take `before` to `after`; -1 when not within kMostDraws.
int DrawsBetween(const engine::Random& before, const engine::Random& after) {
    engine::Random r = before;
    // The states are compared before each draw, so 0 means nothing was drawn, and a match after
    // the 64th draw is still found.
    for (int n = 0; n <= kMostDraws; ++n) {
        if (SameState(r, after)) return n;
        r.NextBits();
    }
    return -1;
}

engine::Error AtLine(const std::string& path, int line, const std::string& what) {
    return engine::Error{"recording " + path + ", line " + std::to_string(line) + ": " + what};
}

// Accepts a word only if the number uses it up: "12x" fails because end stops at the x. The empty
// word is refused first, since strtol would leave end at its closing zero and it would pass as 0.
// errno is cleared because strtol sets it on overflow but does not reset it. After a failure, out
// may have been overwritten.
bool ParseLong(const std::string& word, long& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtol(word.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}
bool ParseFloat(const std::string& word, float& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtof(word.c_str(), &end);
    return errno == 0 && *end == '\0';
}
bool ParseBit(const std::string& word, bool& out) {
    if (word != "0" && word != "1") return false;
    out = word == "1";
    return true;
}
}  // namespace

// It is the key's presence that counts, not its value: a stored Money of 0 is progress too. The
// first key found is named in the error, together with the flag that asked for the check.
engine::Status CheckFreshSave(engine::KeyValueStore& store, const char* flag) {
    for (std::string_view key : kProgressKeys)
        if (store.HasKey(key))
            return engine::Error{std::string(flag) +
                                 " needs a save with no progress in it (a new file, --reset-save or --save :memory:); "
                                 "this one holds \"" + std::string(key) + "\""};
    return engine::Ok();
}

// Keys the save does not hold are left out instead of being listed with a default, so the
// recording tells "not set" from "set to 0".
std::vector<std::pair<std::string, int>> PlayerOptionsIn(engine::KeyValueStore& store) {
    std::vector<std::pair<std::string, int>> set;
    for (std::string_view key : kOptionKeys)
        if (store.HasKey(key)) set.emplace_back(std::string(key), store.GetInt(key));
    return set;
}

// Copies the settings of the run but not the player options or the kind of time steps; a caller
// has to take those from the header itself.
void ApplyRecordingTo(const RecordingHeader& h, RunOptions& o) {
    o.seed = h.seed;
    o.frames = h.frames;
    o.untilLevelEnds = h.untilLevelEnds;
    o.host = h.host;
    o.hostFill = h.hostFill;
    o.noRevivals = h.noRevivals;
    o.contentDir = h.contentDir;
    o.autoplay = false;  // the inputs come from the file
}

// Reads line by line through three stages: the header until "play" sets inPlay, frame lines until
// "end" sets ended, then nothing more. The first fault ends the reading with an error, so a
// Recording that is returned has passed the checks below. RunReplayer relies on one of them, the
// rising frame numbers.
engine::Expected<Recording> LoadRecording(const std::string& path) {
    std::ifstream in(path);
    if (!in) return engine::Error{"cannot read the recording " + path};
    Recording rec;
    RecordingHeader& h = rec.header;
    std::string text;
    int line = 0;
    bool inPlay = false, ended = false;
    long lastFrame = 0;
    while (std::getline(in, text)) {
        ++line;
        std::istringstream words(text);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (line == 1) {
            if (w.size() != 2 || w[0] != kMagic) return AtLine(path, line, "not a recording of this game");
            long version = 0;
            if (!ParseLong(w[1], version)) return AtLine(path, line, "no format version");
            if (version != kRecordingVersion)
                return AtLine(path, line, "format version " + w[1] + "; this program plays version " +
                                              std::to_string(kRecordingVersion));
            continue;
        }
        // Tested before the empty-line check, so even a blank line after "end" is refused. The
        // newline that closes the end line makes no further line for getline.
        if (ended) return AtLine(path, line, "more after the end line");
        if (w.empty()) return AtLine(path, line, "an empty line");
        if (!inPlay) {
            const std::string& name = w[0];
            const auto bad = [&](const char* what) { return AtLine(path, line, name + ": " + what); };
            long number = 0;
            if (name == "play" && w.size() == 1) {
                inPlay = true;
            } else if (name == "seed" && w.size() == 2) {
                if (!ParseLong(w[1], number) || number < 0) return bad("not a seed");
                h.seed = static_cast<uint64_t>(std::strtoull(w[1].c_str(), nullptr, 10));
            } else if (name == "frames" && w.size() == 2) {
                // "-" is how Create writes a run without a frame budget.
                if (w[1] == "-") h.frames.reset();
                else if (!ParseLong(w[1], number) || number < 0) return bad("not a number of frames");
                else h.frames = number;
            } else if (name == "until-level-ends" && w.size() == 2) {
                if (!ParseBit(w[1], h.untilLevelEnds)) return bad("not 0 or 1");
            } else if (name == "no-revivals" && w.size() == 2) {
                if (!ParseBit(w[1], h.noRevivals)) return bad("not 0 or 1");
            } else if (name == "autoplay" && w.size() == 2) {
                if (!ParseBit(w[1], h.autoplay)) return bad("not 0 or 1");
            } else if (name == "host" && w.size() == 2) {
                if (w[1] != "none" && w[1] != "sim") return bad("not none or sim");
                h.host = w[1];
            } else if (name == "host-fill" && w.size() == 2) {
                float fill = 0;
                if (!ParseFloat(w[1], fill) || fill < 0 || fill > 1) return bad("not a chance from 0 to 1");
                // Read a second time as a double: the float above serves the range check and would
                // round the value, turning 0.1 into about 0.1000000015.
                h.hostFill = std::strtod(w[1].c_str(), nullptr);
            } else if (name == "steps" && w.size() == 2) {
                if (w[1] != "fixed" && w[1] != "real") return bad("not fixed or real");
                h.realSteps = w[1] == "real";
            } else if (name == "opt" && w.size() == 3) {
                if (!ParseLong(w[2], number)) return bad("not a number");
                h.playerOptions.emplace_back(w[1], static_cast<int>(number));
            } else if (name == "content" && w.size() >= 2) {
                // Taken from the raw text, not from the words, so a directory name with spaces
                // survives. The 8 is the seven letters of "content" and one space: "content
                // data/my game" gives "data/my game".
                const std::string rest = text.substr(text.find("content") + 8);
                h.contentDir = rest == "-" ? std::string() : rest;
            } else {
                return AtLine(path, line, "\"" + text + "\" is no header line");
            }
            continue;
        }
        if (w[0] == "end") {
            long frames = 0;
            // A run may go on after its last input, so the end may lie beyond the last listed
            // frame but not before it.
            if (w.size() != 2 || !ParseLong(w[1], frames) || frames < lastFrame)
                return AtLine(path, line, "the end line needs the frames played, at least the last frame's number");
            rec.endFrame = frames;
            ended = true;
            continue;
        }
        FrameInput f;
        // lastFrame starts at 0, so the first number must be 1 or more, and each later one must be
        // greater than the one before. The replay walks the list once and could not find a frame
        // listed out of order.
        if (!ParseLong(w[0], f.frame) || f.frame <= lastFrame)
            return AtLine(path, line, "\"" + w[0] + "\" is not a frame number after " + std::to_string(lastFrame));
        lastFrame = f.frame;
        for (size_t i = 1; i < w.size();) {
            const std::string& item = w[i];
            // True when n values follow the item. For "7 p 10 20 1" there are five words and p is
            // at 1, so need(3) tests 4 < 5 and passes; with the last word missing it fails and the
            // item is reported.
            const auto need = [&](size_t n) { return i + n < w.size(); };
            if (item == "t" && need(1)) {
                // Written as "not at least 0" so that a NaN, which compares false with everything,
                // is refused along with negative steps.
                if (!ParseFloat(w[i + 1], f.step) || !(f.step >= 0)) return AtLine(path, line, "t: not a time step");
                f.hasStep = true;
                i += 2;
            } else if (item == "p" && need(3)) {
                if (!ParseFloat(w[i + 1], f.pointer.x) || !ParseFloat(w[i + 2], f.pointer.y) || !ParseBit(w[i + 3], f.held))
                    return AtLine(path, line, "p: needs x, y and 0 or 1");
                f.hasPointer = true;
                i += 4;
            } else if (item == "k" && need(3)) {
                long key = 0;
                bool down = false, held = false;
                if (!ParseLong(w[i + 1], key) || key < 0 || key >= kKeyCount || !ParseBit(w[i + 2], down) ||
                    !ParseBit(w[i + 3], held))
                    return AtLine(path, line, "k: needs a key from 0 to " + std::to_string(kKeyCount - 1) + " and two 0 or 1");
                // The bit marks that this line speaks of the key; without it the replay leaves the
                // key as it is. The mask is 16 bits wide, which limits how many keys can be
                // recorded.
                f.keys |= static_cast<uint16_t>(1u << key);
                f.keyDown[static_cast<size_t>(key)] = down;
                f.keyHeld[static_cast<size_t>(key)] = held;
                i += 4;
            } else if (item == "s" && need(2)) {
                long x = 0, y = 0;
                if (!ParseLong(w[i + 1], x) || !ParseLong(w[i + 2], y) || x <= 0 || y <= 0)
                    return AtLine(path, line, "s: needs a width and a height");
                f.size = {static_cast<int>(x), static_cast<int>(y)};
                f.hasSize = true;
                i += 3;
            } else if (item == "r" && need(1)) {
                long draws = 0;
                if (!ParseLong(w[i + 1], draws) || draws < 0 || draws > kMostDraws)
                    return AtLine(path, line, "r: not a count of draws");
                f.draws = static_cast<int>(draws);
                i += 2;
            } else {
                return AtLine(path, line, "\"" + item + "\" is no input of a frame (or its values are missing)");
            }
        }
        // Without a t the replay would quietly use a sixtieth of a second for this frame.
        if (h.realSteps && !f.hasStep) return AtLine(path, line, "a recording of real steps needs each frame's t");
        rec.frames.push_back(f);
    }
    if (line == 0) return engine::Error{"recording " + path + " is empty"};
    if (!inPlay) return AtLine(path, line, "the header has no play line: the file is cut short");
    if (!ended) return AtLine(path, line, "no end line: the file is cut short");
    // Numbers rise from at least 1 and do not pass endFrame, so an equal count proves that no
    // frame is missing: three lines with "end 3" can only be 1, 2 and 3.
    if (h.realSteps && static_cast<long>(rec.frames.size()) != rec.endFrame)
        return AtLine(path, line, "a recording of real steps needs a line for every frame");
    return rec;
}

// ---- recording ----

engine::Expected<std::unique_ptr<RunRecorder>> RunRecorder::Create(const std::string& path, const RecordingHeader& h) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return engine::Error{"cannot write the recording " + path + ": " + std::strerror(errno)};
    // From here the recorder owns the file and its destructor closes it, whichever way the run
    // ends.
    std::unique_ptr<RunRecorder> r(new RunRecorder(file, path, h.realSteps));
    std::ostringstream head;
    head << kMagic << ' ' << kRecordingVersion << '\n'
         << "seed " << h.seed << '\n'
         << "frames " << (h.frames ? std::to_string(*h.frames) : std::string("-")) << '\n'
         << "until-level-ends " << h.untilLevelEnds << '\n'
         << "host " << h.host << '\n';
    char fill[32];
    // 17 significant digits bring a double back exactly when it is read again.
    std::snprintf(fill, sizeof fill, "%.17g", h.hostFill);
    head << "host-fill " << fill << '\n'
         << "no-revivals " << h.noRevivals << '\n'
         << "autoplay " << h.autoplay << '\n'
         << "steps " << (h.realSteps ? "real" : "fixed") << '\n';
    for (const auto& [key, value] : h.playerOptions) head << "opt " << key << ' ' << value << '\n';
    head << "content " << (h.contentDir.empty() ? std::string("-") : h.contentDir) << '\n' << "play\n";
    const std::string text = head.str();
    r->Put(text.data(), static_cast<int>(text.size()));
    r->Flush();  // the file's own buffer is made now, not in play
    return r;
}

RunRecorder::RunRecorder(std::FILE* file, std::string path, bool realSteps)
    : file_(file), path_(std::move(path)), realSteps_(realSteps) {}

// Closes the file of a recorder that was not finished. Text still in buffer_ is not written and
// there is no end line, so LoadRecording reports such a file as cut short.
RunRecorder::~RunRecorder() {
    if (file_) std::fclose(file_);
}

// Collects text in buffer_ so that most frames need no file write. If the piece does not fit, the
// buffer goes out first, which keeps the order. A piece larger than the whole buffer is then
// written directly. A length of zero or less, as snprintf gives on an error, is ignored.
void RunRecorder::Put(const char* text, int length) {
    if (length <= 0) return;
    const size_t n = static_cast<size_t>(length);
    if (used_ + n > buffer_.size()) Flush();
    if (n > buffer_.size()) {
        failed_ |= std::fwrite(text, 1, n, file_) != n;
        return;
    }
    std::memcpy(buffer_.data() + used_, text, n);
    used_ += n;
}

void RunRecorder::Flush() {
    if (used_ == 0) return;
    // failed_ stays set once a write falls short; recording goes on, and Finish reports it.
    failed_ |= std::fwrite(buffer_.data(), 1, used_, file_) != used_;
    used_ = 0;
}

// Builds the line's items first and puts the frame number in front only if there are some, so a
// frame in which nothing changed costs no line. A press at frame 120 gives "120 p 540 960 1".
// Expects AfterFrame to have been called for the frame before, as that sets what pointer and keys
// are compared with.
void RunRecorder::BeforeFrame(long frame, const engine::Input& input, const engine::Random& before,
                              const engine::Random& after, float step, glm::ivec2 size) {
    char line[512];
    int n = 0;
    const auto add = [&](const char* format, auto... values) {
        const int wrote = std::snprintf(line + n, sizeof line - static_cast<size_t>(n), format, values...);
        // snprintf returns the length it wanted, which may exceed the room left. n is held at 511,
        // the place of the closing zero, so the newline put there later still fits in the 512.
        if (wrote > 0) n = std::min<int>(n + wrote, static_cast<int>(sizeof line) - 1);
    };
    // Nine significant digits bring a float back exactly, so the replay steps by the same amount.
    // With real steps this also gives each frame a line, as LoadRecording demands.
    if (realSteps_) add(" t %.9g", static_cast<double>(step));
    if (input.pointerPosition != pointer_ || input.pointerHeld != held_)
        add(" p %.9g %.9g %d", static_cast<double>(input.pointerPosition.x), static_cast<double>(input.pointerPosition.y),
            input.pointerHeld ? 1 : 0);
    for (int k = 0; k < kKeyCount; ++k) {
        const auto key = static_cast<engine::Key>(k);
        const bool down = input.GetKeyDown(key), held = input.GetKey(key);
        // Comparing held alone would miss a key let go and pressed again, or pressed and let go,
        // between two frames: held is then the same as before, and down is what shows it.
        if (down || held != keyHeld_[static_cast<size_t>(k)]) add(" k %d %d %d", k, down ? 1 : 0, held ? 1 : 0);
    }
    // A size with a zero side is not written, since the reader refuses it. size_ keeps the last
    // good size, so a window that comes back unchanged adds nothing.
    if (size != size_ && size.x > 0 && size.y > 0) {
        add(" s %d %d", size.x, size.y);
        size_ = size;
    }
    if (!SameState(before, after)) {
        const int draws = DrawsBetween(before, after);
        if (draws < 0 && !warnedDraws_) {
            std::fprintf(stderr, "stillfire: frame %ld: the built-in player drew more numbers than a recording holds; "
                                 "its replay will differ\n", frame);
            warnedDraws_ = true;
        }
        if (draws > 0) add(" r %d", draws);
    }
    if (n == 0) return;
    char number[24];
    const int m = std::snprintf(number, sizeof number, "%ld", frame);
    Put(number, m);
    line[n++] = '\n';
    Put(line, n);
}

// The baseline is what the input looks like after the frame has run, so changes the frame itself
// made to it are not recorded as the player's.
void RunRecorder::AfterFrame(const engine::Input& input) {
    pointer_ = input.pointerPosition;
    held_ = input.pointerHeld;
    for (int k = 0; k < kKeyCount; ++k) keyHeld_[static_cast<size_t>(k)] = input.GetKey(static_cast<engine::Key>(k));
}

// To be called once, as the last use of the recorder: file_ is null afterwards, which also keeps
// the destructor from closing it twice. The result of fclose counts as well, because the C library
// may write its last buffered bytes at that point.
bool RunRecorder::Finish(long frames) {
    char line[40];
    Put(line, std::snprintf(line, sizeof line, "end %ld\n", frames));
    Flush();
    failed_ |= std::fclose(file_) != 0;
    file_ = nullptr;
    if (failed_) std::fprintf(stderr, "stillfire: cannot write the recording %s\n", path_.c_str());
    return !failed_;
}

// ---- replay ----

namespace {
// 2^k for a whole k from -4 to 4, or 0.
float PowerOfTwo(float ratio) {
    for (int k = -4; k <= 4; ++k)
        if (ratio == std::ldexp(1.0f, k)) return ratio;
    return 0;
}
}  // namespace

// Puts one frame's recorded input in place before the game runs it. Frames must be asked for in
// rising order without gaps: next_ moves on when its frame number comes up, so if a listed frame
// were passed over, the ones after it would not be found either.
void RunReplayer::BeforeFrame(long frame, engine::Input& input, engine::Random& random, glm::ivec2 drawable) {
    const std::vector<FrameInput>& frames = recording_.frames;
    const bool listed = next_ < frames.size() && frames[next_].frame == frame;
    const FrameInput none;
    const FrameInput& f = listed ? frames[next_++] : none;
    // A frame without a t ran at the fixed step of a sixtieth of a second.
    step_ = f.hasStep ? f.step : 1.0f / 60.0f;
    if (f.hasSize) recorded_ = f.size;
    // The interface's size and the pointer's scale for this window.
    const glm::vec2 from = recorded_.x > 0 ? glm::vec2(recorded_) : engine::Canvas::kReferenceSize;
    float scale = 1;
    glm::ivec2 fitted = recorded_;
    if (drawable.x > 0 && drawable.y > 0) {
        const float sx = PowerOfTwo(static_cast<float>(drawable.x) / from.x);
        // Both sides must shrink or grow by the same factor. Recorded 1080 x 1920 in a 540 x 960
        // window gives 0.5 twice, so the window's size is used and a pointer at (540, 960) lands
        // at (270, 480). For a 500 x 960 window the scale stays 1 and the recorded size is kept.
        if (sx > 0 && sx == PowerOfTwo(static_cast<float>(drawable.y) / from.y)) {
            scale = sx;
            if (recorded_.x > 0 || sx != 1) fitted = drawable;
        }
    }
    fitted_ = fitted;
    if (f.hasPointer) pointer_ = f.pointer;
    // pointer_ stays in recorded coordinates, so when the window's scale changes without a new p
    // item the position is worked out again from it, not from a value already scaled.
    if (f.hasPointer || scale != scale_) input.pointerPosition = pointer_ * scale;
    scale_ = scale;
    if (f.hasPointer) input.pointerHeld = f.held;
    for (int k = 0; k < kKeyCount; ++k) {
        if (!(f.keys & (1u << k))) continue;
        const auto key = static_cast<engine::Key>(k);
        const bool down = f.keyDown[static_cast<size_t>(k)], held = f.keyHeld[static_cast<size_t>(k)];
        // Down is played before held, so a key pressed and let go within one frame (down 1, held
        // 0) is pressed here and released below. Taken the other way round, it would be left
        // pressed.
        if (down) {
            if (input.GetKey(key)) input.ReleaseKey(key);  // let go and pressed again within the frame
            input.PressKey(key);
        }
        if (!held && input.GetKey(key)) input.ReleaseKey(key);
        if (held && !input.GetKey(key)) input.PressKey(key);
    }
    // The values are thrown away; what counts is that the generator moves on as far as the
    // built-in player moved it, so the draws that follow give the same numbers as in the recorded
    // run.
    for (int n = 0; n < f.draws; ++n) random.NextBits();
}

}  // namespace app
