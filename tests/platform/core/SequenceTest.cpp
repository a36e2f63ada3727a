/*
 * Checks when coroutine sequences resume, stop and fail, using a Timer behaviour that notes frame
 * numbers or plain marks in its frames list as it goes. A test starts one of Timer's sequences,
 * which runs at once up to its first co_await, then steps the world and compares the list with
 * what should have been passed by then. The clock is static and outlives each test, so the fixture
 * resets it beforehand and puts the time scale back afterwards.
 */
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace zk {
namespace {

class Timer : public Behaviour {
    ZK_TYPE(Timer)
    std::vector<std::int64_t> frames; // frame numbers at which the sequence passed a mark
    Ref<Timer> other;

    Sequence waitScaled(float s) {
        frames.push_back(Time::frameCount());
        co_await wait(s);
        frames.push_back(Time::frameCount());
    }
    Sequence waitReal(float s) {
        co_await waitRealtime(s);
        frames.push_back(Time::frameCount());
    }
    // Started in frame 0, it notes 0, wakes in frame 1 and starts waitScaled, which notes 1 on the
    // spot. It then notes 2 itself, and the inner wait ends in frame 3 at steps of 0.05: four
    // marks in all.
    Sequence chain() {
        frames.push_back(Time::frameCount());
        co_await wait(0);
        startSequence(waitScaled(0.1f)); // a sequence started from a sequence
        co_await nextFrame();
        frames.push_back(Time::frameCount());
    }
    Sequence selfStop() {
        frames.push_back(1);
        // A running coroutine can't be cut off in the middle, so the stop takes hold at the next
        // co_await and the code up to there still runs.
        stopAllSequences();
        co_await wait(0); // never resumes
        frames.push_back(2);
    }
    Sequence byName() {
        frames.push_back(-1);
        co_await wait(0);
    }
    // Fails after `waits` waits, by touching the unset `other` or by throwing.
    Sequence failing(int waits, bool missing) {
        for (int i = 0; i < waits; ++i) co_await wait(0);
        frames.push_back(waits);
        // The argument is evaluated before the push, so an unset reference throws with nothing
        // added and the list still ends in the number of waits.
        if (missing) frames.push_back(other->frames.size());
        throw std::runtime_error("jammed");
    }
    static void describe(TypeBuilder<Timer>& t) {
        t.field("other", &Timer::other);
        t.op("byName", &Timer::byName);
    }
};
ZK_DEFINE_TYPE(Timer, "Timer")

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override { Time::reset(); }
    void TearDown() override { Time::setTimeScale(1); }
    void frames(int n, double dt) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    World world;
    Timer& timer = *world.createObject("t").addComponent<Timer>();
};

TEST_F(SequenceTest, ResumesInTheFrameTheClockReachesTheWait) {
    struct Case {
        float wait;
        double dt;
        std::int64_t resumeFrame; // frames counted from the start
    };
    // As a float, 0.3 is slightly more than 0.3 as a double, so six steps of 0.05 fall a hair
    // short of it. An exact comparison with a clock summed in doubles would resume in the seventh
    // frame.
    const Case cases[] = {
        {0.0f, 0.05, 1},  // wait 0: the next frame
        {0.3f, 0.05, 6},  // the sixth frame, neither earlier nor later
        {0.3f, 0.1, 3},
        {1.0f, 1.0 / 60, 60},
        {0.25f, 0.1, 3},  // 0.3 is the first frame past 0.25
    };
    for (const Case& c : cases) {
        timer.frames.clear();
        const std::int64_t begin = Time::frameCount();
        timer.startSequence(timer.waitScaled(c.wait));
        ASSERT_EQ(timer.frames.size(), 1u) << "runs at once up to its first wait";
        // Two spare frames let a late resume still be noted, so the check below can show the wrong
        // frame number instead of a missing entry.
        frames(static_cast<int>(c.resumeFrame + 2), c.dt);
        ASSERT_EQ(timer.frames.size(), 2u) << c.wait;
        EXPECT_EQ(timer.frames[1] - begin, c.resumeFrame) << "wait " << c.wait << " at dt " << c.dt;
    }
}

TEST_F(SequenceTest, LongChainsOfWaitsDoNotDrift) {
    timer.frames.clear();
    // Ten seconds pass first, so the wait begins on a clock that already carries the rounding of
    // 200 additions.
    for (int i = 0; i < 200; ++i) frames(1, 0.05);
    const std::int64_t begin = Time::frameCount();
    timer.startSequence(timer.waitScaled(0.3f));
    frames(6, 0.05);
    ASSERT_EQ(timer.frames.size(), 2u);
    EXPECT_EQ(timer.frames[1] - begin, 6);
}

TEST_F(SequenceTest, TimeScaleFreezesScaledWaitsButNotRealtime) {
    Time::setTimeScale(0);
    timer.startSequence(timer.waitScaled(0.1f));
    timer.startSequence(timer.waitReal(0.1f));
    frames(100, 0.05);
    EXPECT_EQ(timer.frames.size(), 2u) << "scaled wait frozen; the real-time one ran";
    Time::setTimeScale(1e-6f);
    // These 1000 frames are 50 real seconds but only 0.00005 scaled ones, far short of the 0.1
    // waited for.
    frames(1000, 0.05);
    EXPECT_EQ(timer.frames.size(), 2u) << "1e-6 practically freezes";
    Time::setTimeScale(1);
    frames(3, 0.05);
    EXPECT_EQ(timer.frames.size(), 3u);
}

TEST_F(SequenceTest, NestedStartsStopAllAndEndWithTheObject) {
    timer.startSequence(timer.chain());
    frames(1, 0.05);
    EXPECT_EQ(world.runningSequences(), 2u);
    frames(5, 0.05);
    EXPECT_EQ(world.runningSequences(), 0u);
    EXPECT_EQ(timer.frames.size(), 4u);

    timer.frames.clear();
    timer.startSequence(timer.selfStop());
    frames(2, 0.05);
    EXPECT_EQ(timer.frames, (std::vector<std::int64_t>{1}));

    timer.startSequence(timer.waitScaled(1));
    timer.startSequence(timer.waitScaled(2));
    timer.stopAllSequences();
    EXPECT_EQ(world.runningSequences(), 0u);

    timer.startSequence(timer.waitScaled(1));
    timer.gameObject().setActive(false);
    EXPECT_EQ(world.runningSequences(), 0u) << "deactivation ends them";
    timer.gameObject().setActive(true);
    timer.startSequence(timer.waitScaled(1));
    world.destroy(timer.gameObject());
    frames(1, 0.05);
    EXPECT_EQ(world.runningSequences(), 0u);
}

TEST_F(SequenceTest, AFailureIsReportedOnceAndEndsOnlyItsSequence) {
    struct Case {
        int waits;    // 0: in its first run, inside startSequence
        bool missing; // a MissingReference, else another exception
        const char* logged;
    };
    const Case cases[] = {
        {0, true, "MissingReference: Timer.other on 't' is not set or was destroyed (in sequence)"},
        {2, true, "MissingReference: Timer.other on 't' is not set or was destroyed (in sequence)"},
        {0, false, "Timer on 't' failed in sequence: jammed"},
        {2, false, "Timer on 't' failed in sequence: jammed"},
    };
    for (const Case& c : cases) {
        // Both missing-reference cases expect the same text once each, so what has already been
        // reported must not be remembered beyond this world and its behaviour.
        World w;
        Timer& t = *w.createObject("t").addComponent<Timer>();
        // The eight steps below add up to 0.4 seconds, so this wait of ten is still pending when
        // the running sequences are counted.
        t.startSequence(t.waitScaled(10));
        LogCapture log;
        for (int run = 0; run < 2; ++run) {
            t.frames.clear();
            t.startSequence(t.failing(c.waits, c.missing));
            for (int i = 0; i < 4; ++i) w.step(0.05);
            EXPECT_EQ(t.frames, (std::vector<std::int64_t>{c.waits})) << c.logged;
        }
        EXPECT_EQ(log.count(c.logged), 1) << "once, however often it fails";
        EXPECT_EQ(log.count(LogLevel::Error), 1) << c.logged;
        EXPECT_EQ(w.runningSequences(), 1u) << "the other sequence runs on: " << c.logged;
    }
}

TEST_F(SequenceTest, StartByName) {
    EXPECT_TRUE(timer.startSequence("byName"));
    // No step was made: a start by name also runs the sequence at once to its first wait.
    EXPECT_EQ(timer.frames, (std::vector<std::int64_t>{-1}));
    LogCapture log;
    EXPECT_FALSE(timer.startSequence("nope"));
    EXPECT_TRUE(log.contains("no sequence named 'nope'"));
}

} // namespace
} // namespace zk
