#pragma once
// Runs the tweens of a world: added with world.addSystem(&service) by whoever owns it (the app,
// a test), which keeps it alive while added. Behaviours reach it through the Tween functions.
//
// Each frame, after the timed sequences, every tween advances on scaled time (so a time scale of
// 0 freezes it): a tween of s seconds asked for at scaled time T writes its target, exactly, in
// the first frame whose clock has reached T + delay + s, the frame a sequence's wait(delay + s)
// started alongside it would resume in, and then runs its completion.
//
// A tween begins (reads its start value, works out a speed's duration) when asked, or at the end
// of its delay. When it begins, it takes its axes from the tweens already running on the same
// property of the same object: those keep driving whatever axes are left to them and end, without
// their completion, when none are. Rotation is one property (a new rotation tween replaces the
// running one), and a move in world space and one in local space replace each other.
//
// A tween whose object is destroyed ends quietly. Tweens keep running on inactive objects, so a
// hidden panel still arrives where it was sent. Stopping leaves the object where it is and runs no
// completion. A scene change drops every tween.
#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"
#include "platform/tween/SplinePath.h"
#include "platform/tween/TweenArgs.h"

#include <span>
#include <string>
#include <vector>

namespace zk {

class GameObject;

enum class TweenProperty { Position, LocalPosition, LocalScale, LocalRotation };

class TweenService final : public WorldSystem {
public:
    TweenService();

    // LocalRotation targets are local Euler degrees, reached the short way round on each axis
    // (a door at yaw 350 sent to -10 does not move). Refused (no tween, an error logged): a target
    // that is not finite, a template object.
    TweenId start(GameObject& object, TweenProperty property, const Vec3& target, const TweenArgs& args);
    // Along a smooth curve through world points at constant speed, from the first point (the
    // object goes there as it begins) to the last. Refused: no points, or points not finite.
    TweenId startPath(GameObject& object, std::span<const Vec3> points, const TweenArgs& args);

    void stop(const GameObject& object);
    void stop(TweenId id);
    // Counts tweens still in their delay.
    bool isTweening(const GameObject& object) const;
    bool isRunning(TweenId id) const;
    std::size_t runningCount() const;

    void afterSequences(World& world, float dt) override;
    void onSceneCleared(World& world) override;

private:
    struct Entry {
        std::uint64_t id = 0;
        Ref<GameObject> object;
        TweenProperty property = TweenProperty::Position;
        bool onPath = false;
        Axes axes = Axes::All;
        Ease ease = kDefaultEase;
        LoopMode loop = LoopMode::Once;
        double asked = 0; // scaled clock when it was asked for
        double delay = 0;
        float time = 0;
        float speed = 0;
        double duration = 0;
        bool begun = false;
        bool dead = false;
        std::int64_t cyclesDone = 0;
        Vec3 from{0.0f};
        Vec3 to{0.0f};
        SplinePath path;
        Ref<GameObject> completeTarget;
        std::string complete;
        Arg completeArg;
    };

    Entry& add(GameObject& object, const TweenArgs& args);
    void begin(Entry& e);
    void write(Entry& e, GameObject& object, float fraction, bool atEnd);
    void complete(std::size_t index);

    std::vector<Entry> entries_; // in the order they were asked for
    std::uint64_t nextId_ = 1;
    // Completions run from copies: the operation may start tweens and move entries_.
    std::string completeOp_;
    Arg completeArg_;
};

} // namespace zk
