#pragma once
// A piece of music as we write it: a text score of tracks, each a line-up of notes, chords
// and rests that lasts exactly one loop of the piece.
//
//   # a comment runs from a word that starts with "#" to the end of the line
//   tempo 93.75               beats per minute
//   beats 48                  length of one loop, in beats
//   track Piano program 0 channel 0 volume 100 pan 64 velocity 80 gate 0.95
//     C4+E4+G4:2 r:1/2 A3:1/2 [ C2:1/2 G2 ]x4 36:1@110
//
// A note is a name with an octave (C4 is middle C, "#" and "b" for sharps and flats) or a
// MIDI key number (drums on channel 9); "+" joins notes into a chord; ":" gives the length
// in beats ("1/2", "0.75", "3"), kept for the following notes until changed; "@" sets the
// velocity of that one event; "r" is a rest; "[ ... ]xN" repeats a group (groups nest and
// close on the line they open). A track's lines run on until the next "track". Every track
// must last exactly `beats`, so the piece loops. The loop must also fill whole 64-frame
// blocks of the renderer (see score_to_midi.cpp): the tool names the nearest tempos that do.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sounds {

inline constexpr int kTicksPerBeat = 480;

struct ScoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ScoreNote {
    long startTick = 0;
    long lengthTicks = 0;
    int key = 60;
    int velocity = 80;
};

struct ScoreTrack {
    std::string name;
    int program = 0;
    int channel = 0;
    int volume = 100;
    int pan = 64;
    int velocity = 80;
    double gate = 0.95;  // share of a note's length that it is held
    std::vector<ScoreNote> notes;
};

struct Score {
    double tempo = 120;
    int beats = 0;
    std::vector<ScoreTrack> tracks;

    long loopTicks() const { return static_cast<long>(beats) * kTicksPerBeat; }
    // The tempo as a MIDI file stores it, and the loop's exact length in seconds from that.
    long microsecondsPerBeat() const;
    double loopSeconds() const;
};

// Throws ScoreError with "file:line: message".
Score ParseScore(std::string_view text, const std::string& fileName);

}  // namespace sounds
