/*
 * Turns a score into the bytes of a MIDI file, held in memory. WriteMidi puts out the header, a
 * track for tempo and time signature, then one track per score track, whose events it first
 * collects with absolute ticks. PutTrack sorts those events, turns their ticks into deltas and
 * puts the track's length in front.
 */
#include "MidiFile.h"

#include <algorithm>

namespace sounds {
namespace {

struct Event {
    long tick;
    int order;  // at the same tick: controls first, then note-offs, then note-ons
    std::vector<uint8_t> bytes;
};

// Collects 7-bit groups from the low end, then writes them in reverse, with the high bit set on
// all but the last: 480 gives 0x83 0x60. The buffer holds five groups, so v must be below 2^35.
void PutVarLen(std::vector<uint8_t>& out, unsigned long v) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7F;
    while (v >>= 7) buf[n++] = 0x80 | (v & 0x7F);
    while (n--) out.push_back(buf[n]);
}

void PutBE(std::vector<uint8_t>& out, unsigned long v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// No event may lie after endTick, since a negative delta would turn into a huge unsigned value.
void PutTrack(std::vector<uint8_t>& file, std::vector<Event> events, long endTick) {
    // Note-offs go before note-ons at the same tick, or a key struck again just as it ends would
    // be silenced at once. The stable sort keeps setup events in the order given.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> body;
    long now = 0;
    for (const Event& e : events) {
        PutVarLen(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    // The end of the track sits exactly at the end of the last pass, so the file lasts
    // exactly `passes` loops.
    PutVarLen(body, endTick - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    PutBE(file, body.size(), 4);
    file.insert(file.end(), body.begin(), body.end());
}

std::vector<uint8_t> Text(uint8_t type, const std::string& text) {
    std::vector<uint8_t> b{0xFF, type};
    PutVarLen(b, text.size());
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

}  // namespace

std::vector<uint8_t> WriteMidi(const Score& score, int passes) {
    const long endTick = score.loopTicks() * passes;
    std::vector<uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    PutBE(file, score.tracks.size() + 1, 2);
    PutBE(file, kTicksPerBeat, 2);

    // Three bytes are enough: the slowest tempo ParseScore accepts, 20, gives 3000000, which is
    // below 2^24.
    const long us = score.microsecondsPerBeat();
    PutTrack(file,
             {{0, 0, {0xFF, 0x51, 0x03, uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)}},
              {0, 0, {0xFF, 0x58, 0x04, 4, 2, 24, 8}}},
             endTick);

    for (const ScoreTrack& t : score.tracks) {
        const uint8_t ch = static_cast<uint8_t>(t.channel);
        std::vector<Event> events{{0, 0, Text(0x03, t.name)},
                                  {0, 0, {uint8_t(0xC0 | ch), uint8_t(t.program)}},
                                  {0, 0, {uint8_t(0xB0 | ch), 7, uint8_t(t.volume)}},
                                  {0, 0, {uint8_t(0xB0 | ch), 10, uint8_t(t.pan)}}};
        // The setup events above are sent once; each pass only shifts the notes, by 23040 ticks
        // for a loop of 48 beats.
        for (int pass = 0; pass < passes; ++pass) {
            const long offset = score.loopTicks() * pass;
            for (const ScoreNote& n : t.notes) {
                const long on = offset + n.startTick;
                // A note held past the end of the file is cut there; the loop repeats it anyway.
                const long off = std::min(on + n.lengthTicks, endTick);
                events.push_back(
                    {on, 2, {uint8_t(0x90 | ch), uint8_t(n.key), uint8_t(n.velocity)}});
                events.push_back({off, 1, {uint8_t(0x80 | ch), uint8_t(n.key), 0}});
            }
        }
        PutTrack(file, std::move(events), endTick);
    }
    return file;
}

}  // namespace sounds
