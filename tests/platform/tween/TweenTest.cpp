/*
 * Runs tweens through real world frames and checks where objects are, when tweens end and what
 * their completions do. The fixture adds a TweenService to a world and steps it by 0.05 s, so a
 * second is 20 frames and the expected frame numbers can be worked out by hand. Mission is the
 * behaviour that completions call by name, and its counters show how often and when that happened.
 * Many tests stop one frame before the end and then take one more step, to pin down the exact
 * frame of landing.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/tween/TweenPath.h"
#include "platform/tween/TweenService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace glm {
// GoogleTest finds this by argument-dependent lookup, so it has to live in glm, the vector's own
// namespace.
inline void PrintTo(const vec3& v, std::ostream* os) { *os << '(' << v.x << ", " << v.y << ", " << v.z << ')'; }
} // namespace glm

namespace zk {
namespace {

// What a completion landed on: how often it ran, what it saw and the sequence it started.
class Mission : public Behaviour {
    ZK_TYPE(Mission)
    int hits = 0;
    float seenX = 0;
    std::vector<std::string> marks;

    void hit() {
        ++hits;
        // Records the position at the moment of the call, which shows whether the last value was
        // already applied.
        seenX = transform().localPosition().x;
    }
    // Adding the argument lets one counter show both that the call came and which value it
    // carried.
    void hitBy(int n) { hits += n; }
    // Runs up to the wait when started, then resumes 0.5 s later, which is 10 frames.
    Sequence enableMission() {
        marks.push_back("begin");
        co_await wait(0.5f);
        marks.push_back("end");
    }
    static void describe(TypeBuilder<Mission>& t) {
        // These strings are the names that onComplete is given.
        t.op("hit", &Mission::hit);
        t.op("hitBy", &Mission::hitBy);
        t.op("enableMission", &Mission::enableMission);
    }
};
ZK_DEFINE_TYPE(Mission, "Mission")

constexpr double kDt = 0.05;

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        // Tweens need this service in the world; without it a request is refused, as the last test
        // shows.
        world.addSystem(&tweens);
    }
    // The time scale is global, so a test that leaves it at 0 would freeze the ones after it.
    void TearDown() override { Time::setTimeScale(1); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kDt);
    }
    GameObject& object(const char* name, Vec3 localPosition = Vec3(0.0f)) {
        GameObject& o = world.createObject(name);
        o.transform().setLocalPosition(localPosition);
        return o;
    }
    float x(const GameObject& o) const { return o.transform().localPosition().x; }

    TweenService tweens; // outlives the world, which tells it when the scene goes
    World world;
};

TEST_F(TweenTest, LandsExactlyOnTheTargetAndTouchesOnlyTheAxesAsked) {
    // start launches a tween with the default time of 1 s, and check looks at the object after it
    // has landed.
    struct Case {
        const char* name;
        std::function<void(GameObject&)> start;
        std::function<void(GameObject&)> check;
    };
    const Case cases[] = {
        {"local x only", [](GameObject& o) { Tween::moveLocalX(o, 0.7f); },
         [](GameObject& o) { EXPECT_EQ(o.transform().localPosition(), Vec3(0.7f, 2.1f, 3.3f)); }},
        {"local, all axes", [](GameObject& o) { Tween::moveLocalTo(o, {-810.1f, 0.3f, 1.1f}, {.ease = Ease::spring}); },
         [](GameObject& o) { EXPECT_EQ(o.transform().localPosition(), Vec3(-810.1f, 0.3f, 1.1f)); }},
        {"scale x and y, z unchanged", [](GameObject& o) { Tween::scaleTo(o, {1, 1, 1}, {.axes = Axes::XY}); },
         [](GameObject& o) { EXPECT_EQ(o.transform().localScale(), Vec3(1, 1, 0.9f)); }},
        {"local rotation",
         [](GameObject& o) { Tween::rotateTo(o, {15, -10, 0}, {.ease = Ease::easeOutBounce}); },
         [this](GameObject& o) {
             // A second object given the same angles supplies the expected rotation, so the two
             // can be compared exactly.
             GameObject& reference = world.createObject("reference");
             reference.transform().setLocalEulerAngles({15, -10, 0});
             EXPECT_EQ(o.transform().localRotation(), reference.transform().localRotation());
         }},
        {"world, under a moved parent",
         [this](GameObject& o) {
             GameObject& parent = object("parent", {5, 0, 0});
             o.transform().setParent(&parent.transform(), false);
             Tween::moveTo(o, {1.5f, -2, 4});
         },
         [](GameObject& o) {
             const Vec3 p = o.transform().position();
             // World positions pass through the parent's transform, so they are compared with a
             // tolerance, unlike the local ones.
             EXPECT_NEAR(p.x, 1.5f, 1e-5f);
             EXPECT_NEAR(p.y, -2, 1e-5f);
             EXPECT_NEAR(p.z, 4, 1e-5f);
             // 1.5 in the world less the parent's 5 leaves -3.5.
             EXPECT_NEAR(o.transform().localPosition().x, -3.5f, 1e-5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start values differ on each axis, so an axis touched by mistake shows up.
        GameObject& o = object("o", {0.1f, 2.1f, 3.3f});
        o.transform().setLocalScale({0.3f, 0.7f, 0.9f});
        o.transform().setLocalEulerAngles({0, 20, 0});
        c.start(o);
        EXPECT_TRUE(Tween::isTweening(o));
        frames(19);
        EXPECT_TRUE(Tween::isTweening(o)) << "a 1 s tween runs 20 frames of 0.05 s";
        frames(1);
        EXPECT_FALSE(Tween::isTweening(o));
        c.check(o);
    }
}

TEST_F(TweenTest, CurvesHaveTheirShapesThroughRealFrames) {
    struct Sample {
        int frame; // of 0.05 s, so frame 10 is half way through a 1 s tween
        float x;
    };
    struct Case {
        const char* name;
        Ease ease;
        std::vector<Sample> samples;
    };
    // Values are percentages of the way to 100. Frame 7 is t = 0.35, where easeOutBounce gives
    // 7.5625 * 0.1225 = 0.92640625; the default at half time gives 1 - 2^-5 = 0.96875.
    const Case cases[] = {
        {"linear", Ease::linear, {{5, 25}, {15, 75}}},
        {"the default is easeOutExpo", kDefaultEase, {{10, 96.875f}}},
        {"easeInQuad", Ease::easeInQuad, {{10, 25}}},
        {"spring passes the target", Ease::spring, {{10, 105.10158f}}},
        {"easeOutBounce touches, dips, comes back", Ease::easeOutBounce, {{7, 92.640625f}, {10, 76.5625f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = object("o");
        Tween::moveLocalX(o, 100, {.ease = c.ease});
        // The start position goes in first, so xs[n] is the position after n frames.
        std::vector<float> xs{x(o)};
        for (int i = 0; i < 20; ++i) {
            frames(1);
            xs.push_back(x(o));
        }
        for (const Sample& s : c.samples) EXPECT_NEAR(xs[static_cast<std::size_t>(s.frame)], s.x, 0.01f) << s.frame;
        // The samples may be off by 0.01, but the landing has to be exact.
        EXPECT_EQ(xs.back(), 100.0f);
        world.destroy(o);
    }
}

TEST_F(TweenTest, SpeedSetsTheDurationFromTheDistance) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> start;
        int endFrame; // the first frame at which it has landed
    };
    // The end frame is distance / speed / 0.05, rounded up. 100 at 50 takes 2 s, or 40 frames; the
    // path takes 24 / 12.5 = 1.92 s, or 38.4 frames, so it lands on the 39th.
    const Case cases[] = {
        {"distance 100 at 50 a second", [](GameObject& o) { Tween::moveLocalX(o, 100, {.speed = 50}); }, 40},
        {"only the axis moved counts",
         [](GameObject& o) {
             // x and z are away from 0 on purpose: only the 35 units along y may count, giving 1
             // s.
             o.transform().setLocalPosition({50, 0, 7});
             Tween::moveLocalY(o, 35, {.speed = 35});
         },
         20},
        {"degrees a second for rotations",
         [](GameObject& o) { Tween::rotateTo(o, {0, -10, 0}, {.ease = Ease::spring, .speed = 50}); }, 4},
        {"the short way round: 340 to -10 is 10 degrees",
         [](GameObject& o) {
             // 10 degrees at 45 a second take 0.222 s, or 4.44 frames, so it lands on the 5th. The
             // long way, 350 degrees, would take over 7 s.
             o.transform().setLocalEulerAngles({0, 340, 0});
             Tween::rotateTo(o, {0, -10, 0}, {.speed = 45});
         },
         5},
        {"along a path, its length",
         [](GameObject& o) {
             const Vec3 points[] = {{0, 0, 0}, {24, 0, 0}};
             Tween::moveAlongPath(o, points, {.speed = 12.5f}); // 1.92 s
         },
         39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = object("o");
        c.start(o);
        frames(c.endFrame - 1);
        // Still running one frame earlier, so a tween that is too fast fails as well as one that
        // is too slow.
        EXPECT_TRUE(Tween::isTweening(o));
        frames(1);
        EXPECT_FALSE(Tween::isTweening(o));
        world.destroy(o);
    }
}

TEST_F(TweenTest, DelayWaitsAndTheTweenStartsFromWhereTheObjectIsThen) {
    GameObject& md = object("Md");
    md.transform().setLocalScale({0.2f, 0.2f, 0.5f});
    auto& mission = *md.addComponent<Mission>();
    // 1.8 s of delay and 0.5 s of movement make 2.3 s: 36 frames of waiting, then 10 of scaling.
    Tween::scaleTo(md, {1, 1, 1}, {.ease = Ease::linear, .time = 0.5f, .delay = 1.8f, .axes = Axes::XY,
                                   .onComplete = "hit"});
    EXPECT_TRUE(Tween::isTweening(md)) << "waiting counts as tweening";
    frames(20);
    // Changes the scale during the delay. The tween must start from this value, not from the 0.2
    // it had when requested.
    md.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    frames(15); // 1.75 s
    EXPECT_EQ(md.transform().localScale(), Vec3(0.5f, 0.5f, 0.5f));
    frames(6); // half way, from the scale it had when the delay ended
    // 2.05 s is 0.25 s into the movement: 0.5 + 0.5 * 0.5 = 0.75. Starting from 0.2 would give
    // 0.6.
    EXPECT_NEAR(md.transform().localScale().x, 0.75f, 1e-4f);
    frames(4);
    EXPECT_EQ(mission.hits, 0);
    frames(1); // 2.3 s
    // z keeps 0.5, as only x and y were asked for.
    EXPECT_EQ(md.transform().localScale(), Vec3(1, 1, 0.5f));
    EXPECT_EQ(mission.hits, 1);
}

TEST_F(TweenTest, CompletionRunsOnceByNameAfterTheLastValue) {
    GameObject& tweened = object("Dailog");
    auto& own = *tweened.addComponent<Mission>();
    GameObject& controller = object("controller");
    auto& mission = *controller.addComponent<Mission>();

    // Unset target: the tweened object itself, which sees the final value.
    Tween::moveLocalX(tweened, -810, {.ease = Ease::spring, .time = 1.5f, .onComplete = "hit"});
    frames(30);
    EXPECT_EQ(own.hits, 1);
    // The completion saw exactly -810, so it ran after the final value was set.
    EXPECT_EQ(own.seenX, -810.0f);
    frames(40);
    EXPECT_EQ(own.hits, 1) << "once";

    Tween::moveLocalX(tweened, 0,
                      {.time = 0.5f, .onCompleteTarget = controller, .onComplete = "hitBy", .onCompleteArg = 3});
    frames(10);
    EXPECT_EQ(mission.hits, 3);
    // With a target given, the tweened object's own Mission is left alone.
    EXPECT_EQ(own.hits, 1);

    // An operation that is a sequence starts as one.
    Tween::scaleTo(tweened, {2, 2, 2}, {.time = 0.5f, .onCompleteTarget = controller, .onComplete = "enableMission"});
    frames(10);
    EXPECT_EQ(mission.marks, (std::vector<std::string>{"begin"}));
    // The sequence has marked its beginning and is now inside its wait.
    EXPECT_EQ(world.runningSequences(), 1u);
    frames(10);
    EXPECT_EQ(mission.marks, (std::vector<std::string>{"begin", "end"}));

    LogCapture log;
    // An unknown name is found out only at the end of the tween, where it is logged and the run
    // goes on.
    Tween::moveLocalX(tweened, 5, {.time = 0.1f, .onComplete = "noSuchOp"});
    frames(2);
    EXPECT_TRUE(log.contains("'noSuchOp' not run: no behaviour on 'Dailog'"));
}

TEST_F(TweenTest, TimeScaleZeroFreezesATween) {
    GameObject& o = object("o");
    Tween::moveLocalX(o, 100, {.ease = Ease::linear});
    frames(10);
    Time::setTimeScale(0);
    // The world is still stepped, but at scale 0 these 100 frames add no time to the tween.
    frames(100);
    EXPECT_NEAR(x(o), 50, 1e-3f);
    EXPECT_TRUE(Tween::isTweening(o));
    Time::setTimeScale(1);
    // The other half second finishes it, so the pause cost no progress.
    frames(10);
    EXPECT_EQ(x(o), 100.0f);
}

TEST_F(TweenTest, ADestroyedObjectOrCompletionTargetEndsItQuietly) {
    LogCapture log;
    GameObject& controller = object("controller");
    auto& mission = *controller.addComponent<Mission>();
    GameObject& doomed = object("doomed");
    const TweenId id = Tween::moveLocalX(doomed, 10, {.onCompleteTarget = controller, .onComplete = "hit"});
    frames(5);
    world.destroy(doomed);
    frames(1);
    EXPECT_FALSE(Tween::isRunning(id));
    // The service must drop the tween as well, not just report its id as ended.
    EXPECT_EQ(tweens.runningCount(), 0u);

    // Well past the 20 frames the tween would have taken, so a late completion would show.
    frames(30);
    EXPECT_EQ(mission.hits, 0);

    GameObject& survivor = object("survivor");
    Tween::moveLocalX(survivor, 10, {.onCompleteTarget = controller, .onComplete = "hit"});
    frames(5);
    // Losing the completion target does not stop the movement: survivor still reaches 10, and the
    // call is dropped without a warning.
    world.destroy(controller);
    frames(30);
    EXPECT_EQ(x(survivor), 10.0f);
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0);
}

TEST_F(TweenTest, ANewerTweenTakesOverTheAxesItDrives) {
    GameObject& o = object("o");
    auto& mission = *o.addComponent<Mission>();
    Tween::moveLocalTo(o, {10, 10, 10}, {.ease = Ease::linear, .onComplete = "hitBy", .onCompleteArg = 1});
    frames(10);
    // Takes x away from the older tween, which carries on with y and z.
    Tween::moveLocalX(o, -5, {.ease = Ease::linear}); // from x = 5
    frames(10);
    // From 5 to -5 over 1 s, so half way is 0. The older tween ends on this same frame, and its
    // completion gives the one hit.
    EXPECT_NEAR(x(o), 0, 1e-4f) << "x is the newer tween's";
    EXPECT_EQ(o.transform().localPosition().y, 10.0f) << "y and z stay the older one's, to its end";
    EXPECT_EQ(o.transform().localPosition().z, 10.0f);
    EXPECT_EQ(mission.hits, 1);
    frames(10);
    EXPECT_EQ(x(o), -5.0f);

    // A tween left with no axes ends without its completion.
    Tween::moveLocalX(o, 3, {.onComplete = "hitBy", .onCompleteArg = 100});
    frames(5);
    // x is the only axis the previous tween had, so this leaves it with nothing to drive.
    Tween::moveLocalX(o, 4, {.time = 0.5f});
    frames(30);
    EXPECT_EQ(x(o), 4.0f);
    // The dropped completion would have added 100.
    EXPECT_EQ(mission.hits, 1);
    EXPECT_FALSE(Tween::isTweening(o));
}

TEST_F(TweenTest, PathLoopModes) {
    // Evenly spaced points on a straight line, so with the linear ease x changes by 20 / 40 = 0.5
    // a frame.
    const Vec3 line[] = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    struct Case {
        LoopMode loop;
        int frame; // 2 s a lap, 40 frames
        float x;
        bool running;
        int completions;
    };
    // Loop at frame 50 is 10 frames into its second lap, so x = 5. PingPong there is on its way
    // back, at 20 - 5 = 15. Each one-way trip counts as a lap, so at frame 130 PingPong has
    // completed 3 and is 10 frames into the fourth.
    const Case cases[] = {
        {LoopMode::Once, 20, 10, true, 0},     {LoopMode::Once, 40, 20, false, 1},
        {LoopMode::Once, 100, 20, false, 1},   {LoopMode::Loop, 50, 5, true, 1},
        {LoopMode::Loop, 78, 19, true, 1},     {LoopMode::Loop, 90, 5, true, 2},
        {LoopMode::PingPong, 50, 15, true, 1}, {LoopMode::PingPong, 90, 5, true, 2},
        {LoopMode::PingPong, 130, 15, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "loop mode " << static_cast<int>(c.loop) << ", frame " << c.frame);
        // Starts off the path, so y = 0 below shows that the object was put onto it.
        GameObject& o = object("o", {7, 7, 7});
        auto& mission = *o.addComponent<Mission>();
        Tween::moveAlongPath(o, line, {.ease = Ease::linear, .time = 2, .loop = c.loop, .onComplete = "hit"});
        frames(c.frame);
        EXPECT_NEAR(x(o), c.x, 1e-3f);
        EXPECT_EQ(o.transform().localPosition().y, 0.0f);
        EXPECT_EQ(Tween::isTweening(o), c.running);
        // A looping tween runs its completion at the end of every lap, not just once.
        EXPECT_EQ(mission.hits, c.completions);
        world.destroy(o);
    }
}

TEST_F(TweenTest, NamedPathsAreCurvesWalkedAtAnEvenSpeed) {
    GameObject& pathObject = object("path");
    auto& path = *pathObject.addComponent<TweenPath>();
    path.pathName = "camFollow";
    const Vec3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    // The corners are given as objects, whose positions shape the path.
    for (const Vec3& c : corners) path.nodes.push_back(&object("node", c));
    GameObject& other = object("other");
    other.addComponent<TweenPath>()->pathName = "elsewhere";
    other.setActive(false);

    EXPECT_EQ(Tween::findPath("camFollow"), &path);
    EXPECT_EQ(Tween::findPath("elsewhere"), nullptr) << "only enabled paths are found";

    GameObject& cam = object("cam", {50, 50, 50});
    Tween::moveAlongPath(cam, "camFollow", {.ease = Ease::linear, .time = 3});
    // Taken before any frame: the object is placed on the first point by the call itself, although
    // it stood at (50, 50, 50).
    std::vector<Vec3> seen{cam.transform().position()};
    for (int i = 0; i < 60; ++i) {
        frames(1);
        seen.push_back(cam.transform().position());
    }
    EXPECT_EQ(seen.front(), corners[0]) << "it begins at the first point";
    EXPECT_EQ(seen.back(), corners[3]);
    std::vector<float> steps;
    // The distance covered in each frame, used to compare the fastest frame with the slowest.
    for (std::size_t i = 1; i < seen.size(); ++i) steps.push_back(glm::length(seen[i] - seen[i - 1]));
    const auto [shortest, longest] = std::minmax_element(steps.begin(), steps.end());
    EXPECT_LT(*longest / *shortest, 1.03f) << "an even speed, bends included";
    for (const Vec3& c : corners) {
        float nearest = std::numeric_limits<float>::max();
        for (const Vec3& p : seen) nearest = std::min(nearest, glm::length(p - c));
        // A corner can fall between two samples, but then the nearer one is about half a step away
        // at most; 0.6 leaves a little room.
        EXPECT_LT(nearest, *longest * 0.6f) << "passes through " << c.x << ", " << c.z;
    }

    LogCapture log;
    // An unknown path name gives an invalid id and a log entry, not an exception.
    EXPECT_FALSE(Tween::moveAlongPath(cam, "nowhere").isValid());
    EXPECT_TRUE(log.contains("no enabled path named 'nowhere'"));
}

TEST_F(TweenTest, BadRequestsAreRefusedWithoutMovingAnything) {
    LogCapture log;
    GameObject& o = object("o", {1, 2, 3});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Tween::moveLocalTo(o, {nan, 0, 0}).isValid());
    EXPECT_FALSE(Tween::scaleTo(o, {1, std::numeric_limits<float>::infinity(), 1}).isValid());
    const Vec3 badPoints[] = {{0, 0, 0}, {nan, 0, 0}};
    EXPECT_FALSE(Tween::moveAlongPath(o, badPoints).isValid());
    EXPECT_FALSE(Tween::moveAlongPath(o, std::span<const Vec3>{}).isValid());
    // A template object cannot be tweened either.
    GameObject& prefab = world.createTemplateObject("prefab");
    EXPECT_FALSE(Tween::moveLocalX(prefab, 1).isValid());
    // One error for each refused request: NaN target, infinite scale, NaN path point, empty path
    // and template object.
    EXPECT_EQ(log.count(LogLevel::Error), 5);
    // Longer than the default 1 s, so a tween started in spite of the refusal would have moved the
    // object.
    frames(30);
    EXPECT_EQ(o.transform().localPosition(), Vec3(1, 2, 3));

    // A negative or NaN time is no time: it lands at the next tween pass.
    Tween::moveLocalX(o, 9, {.time = -1});
    Tween::moveLocalY(o, 9, {.time = nan});
    frames(1);
    EXPECT_EQ(o.transform().localPosition(), Vec3(9, 9, 3));

    // Without a service: one error, then silence.
    log.clear();
    {
        // A world of its own, to which no TweenService is added.
        World bare;
        GameObject& lonely = bare.createObject("lonely");
        EXPECT_FALSE(Tween::moveLocalX(lonely, 5).isValid());
        EXPECT_FALSE(Tween::isTweening(lonely));
        bare.step(kDt);
        EXPECT_EQ(lonely.transform().localPosition().x, 0.0f);
    }
    // The refused move and the isTweening question together log a single error.
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

} // namespace
} // namespace zk
