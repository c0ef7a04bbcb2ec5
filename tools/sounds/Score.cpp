/*
 * Reads a text score line by line into tracks of timed notes. ParseScore splits each line into
 * words, handles the settings itself and hands note lines to a single Parser, which appends to the
 * current track and returns the tick where the next line goes on. The Parser also carries the line
 * number for error messages and the last length given, so lines must be fed in order. Faults in
 * the text are thrown as ScoreError, and a score is returned only when its tracks all last exactly
 * one loop.
 */
#include "Score.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace sounds {
namespace {

class Parser {
public:
    Parser(const std::string& fileName) : file_(fileName) {}

    [[noreturn]] void Fail(const std::string& message) const {
        throw ScoreError(file_ + ":" + std::to_string(line_) + ": " + message);
    }

    void SetLine(int line) { line_ = line; }

    // The whole word must be consumed and in range, so an empty word, an overflow and a tail as in
    // "12x" all end in Fail.
    int Integer(const std::string& word, const char* what, int lo, int hi) const {
        int value = 0;
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || end != word.data() + word.size() || value < lo || value > hi)
            Fail(std::string(what) + " must be an integer in " + std::to_string(lo) + ".." +
                 std::to_string(hi) + ", not \"" + word + "\"");
        return value;
    }

    double Number(const std::string& word, const char* what, double lo, double hi) const {
        try {
            size_t used = 0;
            double value = std::stod(word, &used);
            if (used == word.size() && value >= lo && value <= hi) return value;
        } catch (const std::exception&) {
        }
        // This has to stay outside the try block: ScoreError is a std::exception too, and the
        // catch would swallow it. NaN also arrives here, as it fails the range comparisons.
        Fail(std::string(what) + " must be a number in " + Format(lo) + ".." + Format(hi) +
             ", not \"" + word + "\"");
    }

    // A length in beats, "3", "0.5" or "1/3", as a whole number of ticks.
    long Ticks(const std::string& text) const {
        double beats = 0;
        if (auto slash = text.find('/'); slash != std::string::npos) {
            int num = Integer(text.substr(0, slash), "a length's numerator", 1, 1000);
            int den = Integer(text.substr(slash + 1), "a length's denominator", 1, 1000);
            beats = static_cast<double>(num) / den;
        } else {
            beats = Number(text, "a length", 0.0, 1000.0);
        }
        // Floating point needs a small tolerance: 1/3 gives 160 ticks and passes, while 1/7 gives
        // about 68.57 and is refused, because rounding it would let tracks drift apart.
        double ticks = beats * kTicksPerBeat;
        if (ticks <= 0 || std::abs(ticks - std::round(ticks)) > 1e-6)
            Fail("length \"" + text + "\" is not a whole number of 1/" +
                 std::to_string(kTicksPerBeat) + " beats");
        return std::lround(ticks);
    }

    // C4 is (4 + 1) * 12 + 0 = 60 and Bb3 is (3 + 1) * 12 + 11 - 1 = 58. A word that starts with a
    // digit is the key number itself.
    int Key(const std::string& text) const {
        if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0])))
            return Integer(text, "a key", 0, 127);
        static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        char letter = text.empty()
                          ? '?'
                          : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        if (letter < 'A' || letter > 'G') Fail("unknown note \"" + text + "\"");
        int semitone = kSemitone[letter - 'A'];
        size_t i = 1;
        if (i < text.size() && (text[i] == '#' || text[i] == 'b'))
            semitone += text[i++] == '#' ? 1 : -1;
        if (i >= text.size()) Fail("note \"" + text + "\" has no octave");
        int octave = Integer(text.substr(i), "an octave", -1, 9);
        int key = (octave + 1) * 12 + semitone;
        // The octave check alone is not enough: G9 is 127 and passes, but G#9 is 128 and Cb-1 is
        // -1.
        if (key < 0 || key > 127) Fail("note \"" + text + "\" is outside the MIDI range");
        return key;
    }

    // Appends the events of `words` [pos, end) to `track`, starting at `tick`; returns the tick
    // after them.
    long Events(const std::vector<std::string>& words, size_t& pos, ScoreTrack& track, long tick,
                bool inGroup) {
        while (pos < words.size()) {
            const std::string& word = words[pos];
            if (word == "[") {
                ++pos;
                long groupTick = tick;
                // The nested call returns only when it stands on a "]x" word and fails if the
                // words run out, so words[pos] is valid afterwards.
                tick = Events(words, pos, track, tick, true);
                // `pos` now points at the closing "]xN".
                int times = Integer(words[pos].substr(2), "a repeat count", 1, 64);
                ++pos;
                long groupLength = tick - groupTick;
                // Ticks only move forward, so the group's notes are the tail of the list, with
                // inner groups already written out. For "[ C2:1/2 G2 ]x4" the group is 480 ticks
                // long: copies go to +480, +960 and +1440, and tick moves on by 1440.
                size_t first = FirstNoteAt(track, groupTick);
                size_t last = track.notes.size();
                for (int t = 1; t < times; ++t) {
                    for (size_t n = first; n < last; ++n) {
                        // Repeats copy notes, not text, so a first note without its own length
                        // keeps the one it had in the first pass, even if the group sets another
                        // length later.
                        ScoreNote copy = track.notes[n];
                        copy.startTick += groupLength * t;
                        track.notes.push_back(copy);
                    }
                }
                tick += groupLength * (times - 1);
                continue;
            }
            if (word.rfind("]x", 0) == 0) {
                if (!inGroup) Fail("\"" + word + "\" closes no group");
                return tick;
            }
            if (word == "]") Fail("a group must end with \"]xN\", the number of times it plays");
            tick = Event(word, track, tick);
            ++pos;
        }
        if (inGroup) Fail("a group opened with \"[\" is not closed");
        return tick;
    }

private:
    static std::string Format(double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    // Relies on the notes being in order of start tick; for an empty group it returns the list's
    // size, so nothing is copied.
    static size_t FirstNoteAt(const ScoreTrack& track, long tick) {
        size_t n = track.notes.size();
        while (n > 0 && track.notes[n - 1].startTick >= tick) --n;
        return n;
    }

    // The velocity is cut off first, then the length, so "36:1@110" leaves key 36 with 480 ticks
    // and velocity 110. The velocity holds for this event alone, while the length stays in
    // length_.
    long Event(const std::string& word, ScoreTrack& track, long tick) {
        std::string body = word;
        int velocity = track.velocity;
        if (auto at = body.find('@'); at != std::string::npos) {
            velocity = Integer(body.substr(at + 1), "a velocity", 1, 127);
            body.resize(at);
        }
        if (auto colon = body.find(':'); colon != std::string::npos) {
            length_ = Ticks(body.substr(colon + 1));
            body.resize(colon);
        }
        // A length so near zero that Ticks rounds it to 0, such as 0.000000001, is stopped here,
        // since each event must move the tick on.
        if (length_ <= 0) Fail("\"" + word + "\" needs a length, e.g. \"" + body + ":1\"");
        if (body != "r") {
            std::string::size_type start = 0;
            // The <= lets a trailing "+" yield an empty last name, which Key refuses, so "C4+" is
            // an error and not a plain C4.
            while (start <= body.size()) {
                auto plus = body.find('+', start);
                std::string name = body.substr(
                    start, plus == std::string::npos ? std::string::npos : plus - start);
                // One beat at gate 0.95 is held for 456 ticks, yet the tick returned still moves
                // on by the full 480. The minimum of 1 keeps a very short note from ending as it
                // starts.
                long held = std::max(1L, std::lround(length_ * track.gate));
                track.notes.push_back({tick, held, Key(name), velocity});
                if (plus == std::string::npos) break;
                start = plus + 1;
            }
        }
        return tick + length_;
    }

    std::string file_;
    int line_ = 0;
    // Starts at one beat and is not reset by a track line, so a track whose first event gives no
    // length takes over the last one from the track before.
    long length_ = kTicksPerBeat;
};

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    // A comment is a word that starts with "#"; inside a note "#" is a sharp.
    for (std::string w; in >> w && w[0] != '#';) words.push_back(w);
    return words;
}

}  // namespace

long Score::microsecondsPerBeat() const {
    return std::lround(60'000'000.0 / tempo);
}

double Score::loopSeconds() const {
    return static_cast<double>(microsecondsPerBeat()) * beats / 1e6;
}

Score ParseScore(std::string_view text, const std::string& fileName) {
    Parser p(fileName);
    Score score;
    // Both lists grow in step with score.tracks: the tick where each track's next note line
    // starts, and the line to blame if its length is wrong.
    std::vector<long> trackEnd;
    std::vector<int> trackLine;
    std::istringstream in{std::string(text)};
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        p.SetLine(++lineNo);
        std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        if (w[0] == "tempo" || w[0] == "beats") {
            if (w.size() != 2) p.Fail("\"" + w[0] + "\" takes one value");
            if (!score.tracks.empty()) p.Fail("\"" + w[0] + "\" must come before the first track");
            if (w[0] == "tempo")
                score.tempo = p.Number(w[1], "the tempo", 20, 300);
            else
                score.beats = p.Integer(w[1], "the loop's beats", 1, 1000);
            continue;
        }
        if (w[0] == "track") {
            // The keyword and the name plus whole pairs make an even count, which guarantees that
            // w[i + 1] exists below.
            if (w.size() < 2 || w.size() % 2 != 0)
                p.Fail("a track line is \"track Name\" and pairs of setting and value");
            ScoreTrack t;
            t.name = w[1];
            for (size_t i = 2; i < w.size(); i += 2) {
                const std::string& key = w[i];
                if (key == "program")
                    t.program = p.Integer(w[i + 1], "program", 0, 127);
                else if (key == "channel")
                    t.channel = p.Integer(w[i + 1], "channel", 0, 15);
                else if (key == "volume")
                    t.volume = p.Integer(w[i + 1], "volume", 0, 127);
                else if (key == "pan")
                    t.pan = p.Integer(w[i + 1], "pan", 0, 127);
                else if (key == "velocity")
                    t.velocity = p.Integer(w[i + 1], "velocity", 1, 127);
                else if (key == "gate")
                    t.gate = p.Number(w[i + 1], "gate", 0.05, 1.0);
                else
                    p.Fail("unknown track setting \"" + key + "\"");
            }
            score.tracks.push_back(std::move(t));
            trackEnd.push_back(0);
            trackLine.push_back(lineNo);
            continue;
        }
        if (score.tracks.empty()) p.Fail("notes before the first \"track\" line");
        size_t pos = 0;
        trackEnd.back() = p.Events(w, pos, score.tracks.back(), trackEnd.back(), false);
    }
    p.SetLine(lineNo);
    // Its line accepts only 1 to 1000, so 0 means it was never given; tempo may be left out and
    // stays at 120.
    if (score.beats <= 0) p.Fail("the score has no \"beats\" line");
    if (score.tracks.empty()) p.Fail("the score has no tracks");
    for (size_t i = 0; i < score.tracks.size(); ++i) {
        // Whole ticks allow an exact comparison: with 48 beats each track must end at 23040. The
        // end is the tick reached, not the last note's release, so closing rests count.
        if (trackEnd[i] != score.loopTicks()) {
            p.SetLine(trackLine[i]);
            std::ostringstream msg;
            msg << "track \"" << score.tracks[i].name << "\" lasts "
                << static_cast<double>(trackEnd[i]) / kTicksPerBeat << " beats, the loop is "
                << score.beats;
            p.Fail(msg.str());
        }
    }
    return score;
}

}  // namespace sounds
