#pragma once
// A clip: keyframe tracks on the parts of a rig (doors, limbs, panels) and events that call a
// method by name at set times. Parsed once from a controller file and shared by every animator
// that uses the controller; sampling never allocates.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/MethodArg.h"

namespace engine {

enum class TrackProperty { Position, Rotation, Scale, Active, Color };

struct AnimationTrack {
    std::string path;  // child path from the animator's object; "" is the object itself
    TrackProperty property = TrackProperty::Position;
    // Key times, non-decreasing. A repeated time makes a jump: the later key wins from it on.
    std::vector<float> times;
    // One value per key: xyz for position and scale, a quaternion (x, y, z, w) for rotation,
    // x = 0 or 1 for active, rgba for colour.
    std::vector<glm::vec4> values;
    std::string where;  // "clips.Close.tracks[0]", for messages about the rig
    // A rig without the part is told once per controller, not once per copy of the rig.
    mutable bool reportedMissing = false;
};

struct AnimationEvent {
    float time = 0;
    std::string method;
    MethodArg arg;  // built once, so firing an event allocates nothing
};

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time, file order kept among equal times
    int firstBinding = 0;  // where this clip's tracks start in an animator's flat binding list
};

// The track's value at `time` (seconds into the clip): linear between keys (rotation by
// slerp), a step for active; before the first and after the last key the end value holds.
glm::vec4 SampleTrack(const AnimationTrack& track, float time);

inline glm::quat QuatFromTrackValue(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
inline glm::vec4 TrackValueFromQuat(const glm::quat& q) {
    return glm::vec4(q.x, q.y, q.z, q.w);
}

}  // namespace engine
