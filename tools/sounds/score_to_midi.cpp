// Turns a text score into a MIDI file for the music renderer.
//
//   stillfire_score SCORE OUT.mid [--rate 44100]
//
// The file holds the loop twice. A render of the second pass carries the reverb and the
// releases that spill over from the first, exactly as the loop does when it comes round
// again, so that pass cut out alone loops without a seam. The tool prints where it lies:
//   LOOP_START=<first frame> LOOP_FRAMES=<frames>
// The renderer starts notes on blocks of 64 frames, so both passes sound alike only if the
// loop is a whole number of blocks; a tempo that breaks this is refused with the nearest
// tempos that keep it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numeric>
#include <sstream>
#include <string>

#include "MidiFile.h"
#include "Score.h"

namespace {

constexpr long kRenderBlockFrames = 64;

std::string TempoText(long microsecondsPerBeat) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", 60'000'000.0 / microsecondsPerBeat);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// Empty when the loop is a whole number of render blocks, else what to write instead.
std::string CheckBlockAligned(const sounds::Score& score, long rate) {
    // frames = us x beats x rate / 1e6 must be a multiple of the block: us must be a multiple of
    // `step`.
    const int64_t whole = 1'000'000 * kRenderBlockFrames;
    const int64_t step = whole / std::gcd(static_cast<int64_t>(score.beats) * rate, whole);
    const int64_t us = score.microsecondsPerBeat();
    if (us % step == 0) return {};
    const int64_t below = us / step * step;
    const int64_t above = below + step;
    std::string hint = "tempo " + TempoText(above);
    if (below > 0) hint += " or tempo " + TempoText(below);
    return "the loop of " + std::to_string(score.beats) + " beats at tempo " + TempoText(us) +
           " is not a whole number of the renderer's " + std::to_string(kRenderBlockFrames) +
           "-frame blocks, so it would not loop without a seam; try " + hint;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--rate")) {
        std::cerr << "usage: " << argv[0] << " SCORE OUT.mid [--rate FRAMES_PER_SECOND]\n";
        return 2;
    }
    const std::string scorePath = argv[1];
    const std::string outPath = argv[2];
    const long rate = argc == 5 ? std::stol(argv[4]) : 44100;

    std::ifstream in(scorePath, std::ios::binary);
    if (!in) {
        std::cerr << scorePath << ": cannot be read\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        const sounds::Score score = sounds::ParseScore(text.str(), scorePath);
        if (std::string problem = CheckBlockAligned(score, rate); !problem.empty()) {
            std::cerr << scorePath << ": " << problem << "\n";
            return 1;
        }
        const std::vector<uint8_t> midi = sounds::WriteMidi(score, 2);
        std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(midi.data()),
                  static_cast<std::streamsize>(midi.size()));
        if (!out) {
            std::cerr << outPath << ": cannot be written\n";
            return 1;
        }
        const long frames = std::lround(score.loopSeconds() * rate);
        std::cout << "LOOP_START=" << frames << " LOOP_FRAMES=" << frames << "\n";
    } catch (const sounds::ScoreError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
