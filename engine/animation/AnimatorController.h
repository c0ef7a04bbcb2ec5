#pragma once
// A controller: the parameters, the layers of states and transitions, and the clips of one
// file content/animations/<path>.json (the format is written down in docs/ANIMATION.md).
// Parsed once by the AnimationSystem and shared, read-only, by every animator that names it;
// an animator keeps its own parameter values and states.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Expected.h"

namespace engine {

enum class ParameterKind : uint8_t { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterKind kind = ParameterKind::Bool;
};

struct TransitionCondition {
    int parameter = 0;   // index into AnimatorController::parameters
    bool equals = true;  // a trigger condition holds while the trigger is set
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index in the layer, or kAnyState
    int to = 0;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;  // normalized time of the source state
};

struct AnimatorState {
    std::string name;
    int clip = 0;  // index into AnimatorController::clips
    float speed = 1;
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // checked in file order

    int FindState(std::string_view stateName) const;
};

struct AnimatorController {
    std::string path;      // "Lifts/EndLift"
    std::string fileName;  // "animations/Lifts/EndLift.json"
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::vector<AnimationClip> clips;
    int trackCount = 0;  // tracks of every clip together: the size of an animator's bindings

    int FindParameter(std::string_view name) const;
    int FindClip(std::string_view name) const;
};

// Builds a controller from the text of its file. Strict: unknown members, unknown parameter
// names, states or clips, and badly shaped keys fail with "<fileName>: <member>: <what>".
Expected<std::unique_ptr<AnimatorController>> ParseAnimatorController(std::string_view text,
                                                                      std::string_view fileName);

}  // namespace engine
