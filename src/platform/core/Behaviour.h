#pragma once
// A Behaviour is a component with per-frame callbacks and timed sequences: the game's rules
// are written as behaviours. Order in a frame: start (once, before the first update) ->
// physics and its trigger/collision callbacks -> update -> sequences -> tweens -> animators
// and agents -> lateUpdate. A disabled behaviour, or one on an inactive object, gets no
// update; its sequences end when its object is deactivated or destroyed.
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

#include <string_view>

namespace zk {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onTriggerExit(Collider& other) { (void)other; }
    virtual void onCollisionEnter(const Collision& collision) { (void)collision; }
    // Called a few behaviours before this one's update, to start fetching (prefetching) what the
    // update reads: a battle runs thousands of updates, each on objects all over memory. Twice:
    // first (`near` false) to fetch what this behaviour's own members lead to, then, two turns
    // before the update, to go one step further. It must change nothing, and at the first call
    // read nothing but this behaviour's own members.
    virtual void fetchAhead(bool near) const { (void)near; }

    // Runs the sequence at once up to its first wait, then lets the engine resume it.
    SequenceId startSequence(Sequence s);
    // Starts a sequence registered as an operation of this type; false if there is none.
    bool startSequence(std::string_view name);
    void stopAllSequences();
    bool isRunning(SequenceId id) const;

    // Calls an operation of this behaviour by name; false if the type has no such operation.
    bool invoke(std::string_view op, const Arg& arg = {});

    bool hasStarted() const { return started_; }

private:
    friend class World;
    bool started_ = false;
    bool startedSequences_ = false; // ever started one (stopping is then worth a look)
    bool inUpdateList_ = false;
    std::uint64_t order_ = 0; // creation order, for the update list
};

} // namespace zk
