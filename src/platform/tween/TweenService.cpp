/*
 * Keeps the tweens in a flat list and moves them in one pass per frame. start and startPath append
 * an entry, and begin fixes its start value and duration, at once or when the delay is over.
 * afterSequences then derives progress from the clock, eases it, writes the transform and runs
 * completions. Completions can call back in to start or stop tweens, so stopping or replacing one
 * only marks it dead, and the end of the pass erases it.
 */
#include "platform/tween/TweenService.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {
// As in the world's clock: frame times summed in double land a hair short of round targets.
constexpr double kClockEpsilon = 1e-7;

bool isFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A negative, NaN or endless time counts as none: an endless one would never land.
float seconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.0f; }

Vec3 read(const Transform& t, TweenProperty p) {
    switch (p) {
    case TweenProperty::Position: return t.position();
    case TweenProperty::LocalPosition: return t.localPosition();
    case TweenProperty::LocalScale: return t.localScale();
    case TweenProperty::LocalRotation: return t.localEulerAngles();
    }
    return Vec3(0.0f);
}

float distanceOver(const Vec3& a, const Vec3& b, Axes axes) {
    float sum = 0;
    for (int i = 0; i < 3; ++i)
        if (hasAxis(axes, i)) sum += (b[i] - a[i]) * (b[i] - a[i]);
    return std::sqrt(sum);
}

// Local and world moves drive the same thing, the object's place.
TweenProperty family(TweenProperty p) { return p == TweenProperty::LocalPosition ? TweenProperty::Position : p; }

bool refused(const GameObject& object) {
    if (!object.isTemplate()) return false;
    Log::error("tween on template '{}' ignored: templates are copied, not animated", object.name());
    return true;
}
} // namespace

TweenService::TweenService() { entries_.reserve(64); }

// The reference points into entries_ and holds only until the next tween is added. A negative or
// non-finite speed becomes 0, which makes begin fall back to time.
TweenService::Entry& TweenService::add(GameObject& object, const TweenArgs& args) {
    Entry& e = entries_.emplace_back();
    e.id = nextId_++;
    e.object = Ref<GameObject>(&object);
    e.axes = args.axes;
    e.ease = args.ease;
    e.loop = args.loop;
    e.asked = Time::timeAsDouble();
    e.delay = seconds(args.delay);
    e.time = seconds(args.time);
    e.speed = seconds(args.speed);
    e.completeTarget = args.onCompleteTarget;
    e.complete = args.onComplete;
    e.completeArg = args.onCompleteArg;
    return e;
}

TweenId TweenService::start(GameObject& object, TweenProperty property, const Vec3& target, const TweenArgs& args) {
    if (refused(object)) return {};
    if (!isFinite(target)) {
        Log::error("tween on '{}' ignored: its target ({}, {}, {}) is not a number", object.path(), target.x, target.y,
                   target.z);
        return {};
    }
    Entry& e = add(object, args);
    e.property = property;
    e.to = target;
    const TweenId id{e.id};
    // Without a delay the start value is read and other tweens give up their axes during this
    // call; the first value is written by a later afterSequences.
    if (e.delay <= 0) begin(e);
    return id;
}

TweenId TweenService::startPath(GameObject& object, std::span<const Vec3> points, const TweenArgs& args) {
    if (refused(object)) return {};
    if (points.empty() || !std::all_of(points.begin(), points.end(), isFinite)) {
        Log::error("path tween on '{}' ignored: {}", object.path(),
                   points.empty() ? "the path has no points" : "a point of the path is not a number");
        return {};
    }
    Entry& e = add(object, args);
    e.property = TweenProperty::Position;
    e.onPath = true;
    e.path.build(points);
    const TweenId id{e.id};
    if (e.delay <= 0) begin(e);
    return id;
}

void TweenService::begin(Entry& e) {
    float distance = 0;
    if (e.onPath) {
        distance = e.path.length();
    } else {
        e.from = read(e.object->transform(), e.property);
        // Only from is shifted, so the tween still lands on the angle asked for: 350 to 20 is a
        // turn of 30, and from becomes -10. Done before the distance is measured, so a speed
        // covers those 30 degrees and not 330.
        if (e.property == TweenProperty::LocalRotation)
            // Euler angles read back in [0, 360), so a door at -10 reads 350: each axis goes the
            // short way, or a tween back to -10 would swing it all the way round.
            for (int i = 0; i < 3; ++i)
                if (hasAxis(e.axes, i)) e.from[i] = e.to[i] - deltaAngle(e.from[i], e.to[i]);
        distance = distanceOver(e.from, e.to, e.axes);
    }
    e.duration = e.speed > 0 ? distance / e.speed : e.time;
    e.begun = true;
    if (e.onPath) write(e, *e.object, 0, false); // the path starts where it starts, not where the object is

    for (Entry& other : entries_) {
        if (&other == &e || other.dead || !other.begun || !(other.object == e.object)) continue;
        if (family(other.property) != family(e.property)) continue;
        // World and local axes need not line up under a turned parent, and rotation is written as
        // a whole, so these cannot be split by axis and the running tween ends.
        if (other.property != e.property || e.property == TweenProperty::LocalRotation) {
            other.dead = true;
            continue;
        }
        // A running All (7) that loses X (1) keeps 7 & 6 = 6, which is YZ.
        other.axes = other.axes & ~e.axes;
        if (other.axes == Axes::None) other.dead = true;
    }
}

void TweenService::afterSequences(World&, float) {
    const double now = Time::timeAsDouble();
    // Tweens started by completions join at the end and wait for the next frame.
    const std::size_t n = entries_.size();
    // Indexed, with e fetched afresh each round, because a completion may add tweens and
    // reallocate entries_.
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.dead) continue;
        GameObject* object = e.object.get();
        if (!object) {
            e.dead = true;
            continue;
        }
        // Time since the tween was due to begin, taken from the clock and not summed from frames:
        // asked for at 10 with a delay of 1, a frame at 11.02 starts it 0.02 s in, so lateness
        // does not build up.
        double t = now - e.asked - e.delay;
        if (!e.begun) {
            if (t + kClockEpsilon < 0) continue;
            begin(e);
        }
        t = std::max(t, 0.0);

        // A zero-length tween cannot loop: it lands and completes like a single one.
        const bool once = e.loop == LoopMode::Once || e.duration <= 0;
        bool reachedEnd = false;
        bool backwards = false;
        float fraction = 1;
        if (once) {
            reachedEnd = t + kClockEpsilon >= e.duration;
            if (!reachedEnd) fraction = static_cast<float>(t / e.duration);
        } else {
            // With a duration of 2, t = 3 gives cycle 1 and fraction 0.5, which ping-pong plays
            // backwards. The epsilon can count a cycle as done just before its time; the max then
            // keeps the fraction from going below 0.
            const double cycles = std::floor((t + kClockEpsilon) / e.duration);
            const auto cycle = static_cast<std::int64_t>(cycles);
            fraction = static_cast<float>(std::max(0.0, t - cycles * e.duration) / e.duration);
            backwards = e.loop == LoopMode::PingPong && (cycle & 1) != 0;
            // A long frame may pass several ends; the completion then runs once, not once for
            // each.
            if (cycle > e.cyclesDone) {
                e.cyclesDone = cycle;
                reachedEnd = true;
            }
        }
        // Each leg of a ping-pong is the curve from where it is to where it goes.
        float eased = ease(e.ease, fraction);
        if (backwards) eased = 1.0f - eased;
        write(e, *object, eased, once && reachedEnd);
        if (reachedEnd) {
            // Marked dead before the completion runs, so that the operation sees this tween as
            // ended. e may dangle once complete returns, so nothing may use it afterwards.
            if (once) e.dead = true;
            complete(i);
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                   entries_.end());
}

void TweenService::write(Entry& e, GameObject& object, float fraction, bool atEnd) {
    Transform& t = object.transform();
    Vec3 v;
    if (e.onPath)
        v = e.path.at(clamp01(fraction) * e.path.length()); // the curve ends at the last point, exactly
    else
        v = atEnd ? e.to : e.from + (e.to - e.from) * fraction; // the sum could miss `to` by a bit

    // Axes outside the mask are held at the angles read in begin. Reading them back every frame
    // would not do, as one orientation has several Euler triples.
    if (e.property == TweenProperty::LocalRotation) {
        Vec3 euler = e.from;
        for (int i = 0; i < 3; ++i)
            if (hasAxis(e.axes, i)) euler[i] = v[i];
        t.setLocalRotation(quatFromEuler(euler));
        return;
    }
    Vec3 now = read(t, e.property);
    for (int i = 0; i < 3; ++i)
        if (hasAxis(e.axes, i)) now[i] = v[i];
    switch (e.property) {
    case TweenProperty::Position: t.setPosition(now); break;
    case TweenProperty::LocalPosition: t.setLocalPosition(now); break;
    case TweenProperty::LocalScale: t.setLocalScale(now); break;
    case TweenProperty::LocalRotation: break;
    }
}

void TweenService::complete(std::size_t index) {
    const Entry& e = entries_[index];
    if (e.complete.empty()) return;
    // Comparing handles tells a target never set from one destroyed since, which must not fall
    // back to the tweened object.
    GameObject* target = e.completeTarget.handle() == Handle{} ? e.object.get() : e.completeTarget.get();
    if (!target) return; // gone before the end, as a sequence ends with its object
    completeOp_ = e.complete;
    completeArg_ = e.completeArg;
    if (!target->activeInHierarchy()) {
        Log::warn("tween completion '{}' not run: '{}' is inactive", completeOp_, target->path());
        return;
    }
    if (!target->sendMessage(completeOp_, completeArg_))
        Log::warn("tween completion '{}' not run: no behaviour on '{}' has that operation", completeOp_,
                  target->path());
}

// Marks and does not erase, since a completion may call this while afterSequences walks the list;
// tweens later in that pass are then skipped.
void TweenService::stop(const GameObject& object) {
    for (Entry& e : entries_)
        if (e.object.handle() == object.handle()) e.dead = true;
}

void TweenService::stop(TweenId id) {
    for (Entry& e : entries_)
        if (e.id == id.value) e.dead = true;
}

bool TweenService::isTweening(const GameObject& object) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.dead && e.object.handle() == object.handle(); });
}

// The object check makes a tween on a destroyed object count as ended before the next pass marks
// it dead.
bool TweenService::isRunning(TweenId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == id.value && !e.dead && e.object; });
}

std::size_t TweenService::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead && e.object; }));
}

// nextId_ is not reset, so an id from the old scene cannot match a new tween.
void TweenService::onSceneCleared(World&) { entries_.clear(); }

} // namespace zk
