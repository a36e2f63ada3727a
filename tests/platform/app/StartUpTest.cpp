// The paired set-up and undo steps every run goes through: in order up, backwards down, and
// backwards from where a set-up failed.
#include "platform/app/StartUp.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zk {
namespace {

using Names = std::vector<std::string>;

// Steps that note what they do in `trace` ("+a" set up, "-a" undone); `throwing` fails its set-up.
struct Traced {
    Names trace;
    StartUp::Step step(const std::string& name, const std::string& throwing = "") {
        return {name,
                [this, name, throwing] {
                    if (name == throwing) throw std::runtime_error(name + " failed");
                    trace.push_back("+" + name);
                },
                [this, name] { trace.push_back("-" + name); }};
    }
};

TEST(StartUp, SetsUpInOrderUndoesBackwardsAndOnlyOnce) {
    Traced t;
    {
        StartUp steps;
        for (const char* n : {"a", "b", "c"}) steps.add(t.step(n));
        steps.add({"quiet", {}, {}});
        steps.run();
        EXPECT_EQ(t.trace, (Names{"+a", "+b", "+c"}));
        steps.undo();
        steps.undo();
        EXPECT_EQ(t.trace, (Names{"+a", "+b", "+c", "-c", "-b", "-a"}));
        steps.run(); // up again, and the destructor takes it down
    }
    EXPECT_EQ(t.trace, (Names{"+a", "+b", "+c", "-c", "-b", "-a", "+a", "+b", "+c", "-c", "-b", "-a"}));
}

TEST(StartUp, AFailedSetUpUndoesTheStepsBeforeItAndPassesTheErrorOn) {
    struct Case {
        const char* throwing;
        Names trace;
    };
    for (const Case& c : {Case{"a", {}}, Case{"b", {"+a", "-a"}}, Case{"c", {"+a", "+b", "-b", "-a"}}}) {
        SCOPED_TRACE(c.throwing);
        Traced t;
        StartUp steps;
        for (const char* n : {"a", "b", "c"}) steps.add(t.step(n, c.throwing));
        EXPECT_THROW(steps.run(), std::runtime_error);
        EXPECT_EQ(steps.failed(), c.throwing);
        steps.undo();
        EXPECT_EQ(t.trace, c.trace) << "nothing is undone twice, the failed step not at all";
    }
}

TEST(StartUp, AStepPlacedAfterAnotherRunsRightAfterIt) {
    Traced t;
    StartUp steps;
    for (const char* n : {"a", "b"}) steps.add(t.step(n));
    steps.insertAfter("a", t.step("a2"));
    steps.insertAfter("a", t.step("a1"));
    steps.insertAfter("b", t.step("b1"));
    EXPECT_EQ(steps.names(), (Names{"a", "a1", "a2", "b", "b1"}));
    EXPECT_THROW(steps.insertAfter("missing", t.step("x")), std::logic_error);

    steps.run();
    EXPECT_THROW(steps.insertAfter("a", t.step("late")), std::logic_error) << "it would never be set up";
    steps.insertAfter("b1", t.step("c")); // after the last: set up by the next run
    steps.run();
    steps.undo();
    EXPECT_EQ(t.trace, (Names{"+a", "+a1", "+a2", "+b", "+b1", "+c", "-c", "-b1", "-b", "-a2", "-a1", "-a"}));
}

} // namespace
} // namespace zk
