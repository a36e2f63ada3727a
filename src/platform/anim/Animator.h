#pragma once
// Runs an animator controller (data/animators/<controller>.json) on its object: one layer, bool
// parameters, transitions, and clips that move the object's children.
//
// The controller is looked up by name on first use and again whenever `controller` changes; a
// new controller starts in its default state with its parameters at their defaults. Time moves
// only while the animator is enabled on an active object and an AnimationSystem is in the world;
// play, setBool and the queries work at any time. Names that the controller lacks (a state, a
// parameter, the controller itself) are logged once and otherwise ignored.
//
// Children that a clip animates are found by path when the controller is taken up; a child made
// later, or renamed, is not picked up until the controller changes.
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class Animator final : public Component {
    ZK_TYPE(Animator)
    std::string controller; // file name under the animator directory, without ".json"
    float speed = 1;        // multiplies the scaled frame time

    static void describe(TypeBuilder<Animator>& t);
    ~Animator() override;

    // Restarts the state at time 0 (layer 0), even when it is the current one.
    void play(std::string_view stateName);
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    // Empty (no name, time 0) while there is no usable controller.
    AnimatorStateInfo currentState() const;
    // The bound controller, or nullptr when the name is empty or the file is missing or bad.
    const AnimatorController* runtimeController() const;

    // Engine side: time, transitions, then the clip. Called by AnimationSystem.
    void advance(float dt);
    // Engine side: starts fetching what advance() reads, to have it at hand when it runs: first
    // the animator's own lists, then (a turn later) the handles of the limbs it poses.
    void fetchAhead() const;
    void fetchLimbsAhead() const;
    // Animators that are enabled on active objects, in any world.
    static const std::vector<Animator*>& live();

    void onEnable() override;
    void onDisable() override;

private:
    bool bind() const;
    void enter(int state);
    void applyClip();
    void warnOnce(std::string_view what, std::string_view name) const;

    // Bound lazily from const queries, hence mutable.
    mutable std::shared_ptr<const AnimatorController> ctrl_;
    mutable std::string boundName_;
    mutable bool bound_ = false;
    mutable int state_ = -1;
    mutable std::vector<char> params_;
    // One target per track of every state, in state order; trackStart_[s] is where state s begins.
    mutable std::vector<Ref<Transform>> targets_;
    mutable std::vector<std::size_t> trackStart_;
    // The rotation each track last wrote into its target (from these Euler angles), as the target
    // then held it: a track that would write the same again leaves the target untouched.
    struct Written {
        Vec3 euler{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        bool valid = false;
    };
    mutable std::vector<Written> written_;
    mutable double time_ = 0; // seconds in the current state
    std::ptrdiff_t liveIndex_ = -1;
};

} // namespace zk
