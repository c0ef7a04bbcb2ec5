#pragma once
// Writes a score as a standard MIDI file (format 1: a tempo track, then one track per score
// track), with the loop played `passes` times back to back.
#include <cstdint>
#include <vector>

#include "Score.h"

namespace sounds {

std::vector<uint8_t> WriteMidi(const Score& score, int passes);

}  // namespace sounds
