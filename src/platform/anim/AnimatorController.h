#pragma once
// An animator controller: the state machine that Animators run, read from
// data/animators/<name>.json. A loaded controller is immutable and shared by every animator that
// names it; AnimationSystem loads each one once per process and keeps it.
//
//   {
//     "defaultState": "idle",                        optional; the first state otherwise
//     "parameters": { "walking": false },            bool parameters and their defaults
//     "states": [
//       { "name": "idle", "tag": "Calm", "length": 1.0, "loop": true,
//         "clip": { "Body/Arm": [                     child path -> keyframes in time order
//           { "time": 0, "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
//           { "time": 1, "rotation": [0, 360, 0] } ] } },
//       { "name": "Punch2", "length": 0.5 } ],        no clip: time and transitions only
//     "transitions": [
//       { "from": "idle", "to": "walk", "conditions": { "walking": true } },
//       { "from": "any", "to": "hurt", "conditions": { "hurt": true } },
//       { "from": "Punch2", "to": "idle", "exitTime": 1.0 } ]
//   }
//
// Lengths are seconds (> 0), rotations Euler degrees interpolated per angle, key times within
// the state's length. A keyframe sets any of position, rotation and scale; each is interpolated
// between the keys that set it. A transition needs conditions, an exit time (normalised time of
// its source state), or both. Unknown keys are errors, so that a typo never goes unnoticed.

#include "platform/core/Math.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// A controller file that cannot be read or used; the message names the file and the key.
class AnimatorControllerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AnimationKey {
    float time = 0; // seconds from the start of the state
    Vec3 value{0, 0, 0};
};

// The keyframes of one transform below the animated object. Empty channels leave that part of
// the transform alone.
struct AnimationTrack {
    std::string path; // child path from the animated object, "a/b"; "" is the object itself
    std::vector<AnimationKey> position;
    std::vector<AnimationKey> rotation; // Euler degrees, interpolated per angle so spins past 180 work
    std::vector<AnimationKey> scale;
};

struct AnimatorState {
    std::string name;
    std::string tag;
    float length = 1; // seconds, > 0
    bool loop = false;
    std::vector<AnimationTrack> clip; // empty: the state animates nothing
};

struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;
};

struct AnimatorCondition {
    int parameter = 0;
    bool value = true;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions; // all must hold
    std::optional<float> exitTime;             // normalised time of the source state
};

class AnimatorController {
public:
    // The shipped ones are a few KiB.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

    // `source` names the text in error messages (the file path). Throws AnimatorControllerError.
    static std::shared_ptr<const AnimatorController> parse(std::string_view json, const std::string& source,
                                                           std::string name = {});
    // Reads and parses a file; the controller's name is the file's stem.
    static std::shared_ptr<const AnimatorController> load(const std::string& path);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    // In file order; the animator takes the first whose test passes.
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }

    // -1 when there is none.
    int findState(std::string_view name) const;
    int findParameter(std::string_view name) const;

    // A channel's value at `time`: linear between keys, held before the first and after the last.
    // The channel must not be empty.
    static Vec3 sample(const std::vector<AnimationKey>& keys, float time);

private:
    std::string name_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

} // namespace zk
