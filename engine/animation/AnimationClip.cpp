/*
 * Evaluates one animation track by binary search over its key times, then holds, steps or blends
 * the neighbouring values; a track needs at least one key and a value for each.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {

glm::vec4 SampleTrack(const AnimationTrack& track, float time) {
    const auto& times = track.times;
    // The first key later than `time`: the value lies between it and the one before.
    const size_t next =
        static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    if (next == 0) return track.values.front();
    if (next == times.size()) return track.values.back();
    const size_t prev = next - 1;
    if (track.property == TrackProperty::Active) return track.values[prev];
    // Here times[prev] <= time < times[next], so the divisor is above zero even with repeated
    // keys: times 0, 1, 1, 2 at time 1 give prev 2 and f 0.
    const float f = (time - times[prev]) / (times[next] - times[prev]);
    if (track.property == TrackProperty::Rotation)
        return TrackValueFromQuat(glm::slerp(QuatFromTrackValue(track.values[prev]),
                                             QuatFromTrackValue(track.values[next]), f));
    return glm::mix(track.values[prev], track.values[next], f);
}

}  // namespace engine
