/*
 * Checks the command line twice over: the parser by itself, and the real executable by its exit
 * status and output. Bad lines run through tables that pair the arguments with a piece of the
 * message expected, and good ones are compared field by field. The parser takes the game's count
 * of levels as an optional second argument, and the range of --level is checked against it when it
 * is given. The last test starts the program through a shell, to see that a refused option really
 * ends the run with status 2.
 */
#include "platform/app/Options.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

namespace zk {

TEST(Options, BadCommandLinesNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Messages are matched as a part of the error, so a row may give just its start. A negative
    // number counts as a value and is quoted back, as with "-3", while "--headless" after --scene
    // counts as the next option and leaves the name missing. The numeric rows sit just past an
    // edge: 18446744073709551616 is 2 to the power of 64, one more than an unsigned 64-bit seed
    // can hold.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames needs a count of frames"},
        {{"--frames", "-3"}, "--frames needs a count of frames, got '-3'"},
        {{"--dt", "abc"}, "--dt needs a frame time in seconds between 0 and 1, got 'abc'"},
        {{"--dt", "0"}, "--dt needs a frame time"},
        {{"--dt", "nan"}, "--dt needs a frame time"},
        {{"--size", "800"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "--size needs WIDTHxHEIGHT"},
        {{"--platform", "ios"}, "--platform is 'desktop' or 'android', got 'ios'"},
        {{"--level", "3"}, "--level and --robot go together"},
        {{"--level", "3", "--robot", "7"}, "--robot is 1 to 6"},
        {{"--seed", "1.5"}, "--seed needs a whole number"},
        {{"--scene", "--headless"}, "--scene needs a scene name"},
        {{"--monkey", "-1"}, "--monkey needs a count of input events from 0 to 1000000000000000, got '-1'"},
        // Event numbers are first + i: a first near the top of long long overflowed.
        {{"--monkey", "10", "--monkey-from", "9223372036854775807"},
         "--monkey-from needs an event number from 0 to 1000000000000000, got '9223372036854775807'"},
        {{"--monkey", "1000000000000001"}, "--monkey needs a count of input events from 0 to 1000000000000000"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
        // An empty value was taken for no value at all: --data-dir "" meant the player's own
        // saved progress, --record "" no recording.
        {{"--input", ""}, "--input needs a file"},
        {{"--record", ""}, "--record needs a file"},
        {{"--data-dir", ""}, "--data-dir needs a directory"},
        {{"--screenshot", ""}, "--screenshot needs a file"},
        {{"--log-file", ""}, "--log-file needs a file"},
        {{"--scene", ""}, "--scene needs a scene name"},
        {{"--check-data", ""}, "--check-data DIR needs a directory, got ''"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window: a headless run draws nothing"},
        {{"--monkey", "10", "--autoplay"}, "--monkey plays by itself"},
        {{"--monkey", "10", "--input", "s.jsonl"}, "--monkey plays by itself"},
        {{"--monkey-from", "5"}, "--monkey-from goes with --monkey"},
        {{"--autoplay-rounds", "--level", "3", "--robot", "1"}, "--autoplay-rounds plays from the main menu"},
    };
    for (const Case& c : cases) {
        // No count of levels is passed here, so these rows fail for reasons other than the range
        // of the level.
        const auto r = Options::parse(c.args);
        EXPECT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
    // With the game's count of levels, a level outside it is named with the range.
    const Case levels[] = {
        {{"--level", "0", "--robot", "1"}, "--level is 1 to 20, got 0"},
        {{"--level", "21", "--robot", "1"}, "--level is 1 to 20, got 21"},
        {{"--level", "-4", "--robot", "1"}, "--level is 1 to 20, got -4"},
        {{"--level", "0"}, "--level and --robot go together"},
    };
    // The last row shows the order of the checks: a level of 0 without a robot is told about the
    // missing robot, not about the range.
    for (const Case& c : levels) {
        const auto r = Options::parse(c.args, 20);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
    // Both top ends are allowed: the last level, 20, and the last robot, 6.
    EXPECT_TRUE(Options::parse({"--level", "20", "--robot", "6"}, 20).ok());
}

TEST(Options, GoodCommandLine) {
    // --check-data stands right before another option on purpose: its directory may be left out,
    // and --data-dir must still be read as an option with its own value.
    const auto r = Options::parse({"--headless", "--frames", "120", "--dt", "0.05", "--seed", "7", "--size",
                                   "1920x1080", "--platform", "android", "--level", "5", "--robot", "3",
                                   "--check-data", "--data-dir", "/tmp/x", "--monkey", "300", "--monkey-from", "1200"});
    // Has to stop the test on failure, since frames is dereferenced below and would be empty.
    ASSERT_TRUE(r.ok()) << r.error;
    const Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.frames, 120);
    EXPECT_DOUBLE_EQ(o.dt, 0.05);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.platform, "android");
    EXPECT_EQ(o.level, 5);
    EXPECT_TRUE(o.checkData);
    EXPECT_EQ(o.checkDataDir, "") << "--check-data takes no option as its directory";
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.monkey, 300);
    EXPECT_EQ(o.monkeyFrom, 1200);
    EXPECT_FALSE(o.autoplay);

    const Options rounds = Options::parse({"--autoplay-rounds"}).options;
    EXPECT_TRUE(rounds.autoplay && rounds.autoplayRounds) << "rounds are the autopilot's";
}

namespace {
// Runs the real executable; returns its exit status and standard output.
std::pair<int, std::string> run(const std::string& args) {
    // The shell splits args at spaces, so a value with a space in it would need its own quotes.
    // Standard error is dropped, which leaves just standard output to be counted.
    const std::string cmd = std::string(ZK_EXE) + " " + args + " 2>/dev/null";
    // Closes the pipe if building the string throws.
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    // A line longer than 511 characters arrives in several pieces, which are joined again as they
    // are added to out.
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p.get())) out += buf.data();
    // release() gives up the pointer first, so the pipe is closed once, here, where the status is
    // needed. pclose returns a wait status, and WEXITSTATUS takes the exit code out of it.
    const int status = pclose(p.release());
    return {WEXITSTATUS(status), out};
}
} // namespace

TEST(App, HeadlessRunPrintsOneSummaryLineAndBadOptionsExit2) {
    // An array, not a pointer to a literal, because mkdtemp writes the name it chose over the X's.
    // A directory of its own keeps the run away from the player's saved progress.
    char dir[] = "/tmp/zk-app-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    auto [rc, out] = run(std::string("--headless --frames 10 --dt 0.05 --data-dir ") + dir);
    EXPECT_EQ(rc, 0);
    // One line end in the whole output: whatever else the program has to say must not go to
    // standard output, where a script reads the summary.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    EXPECT_NE(out.find("\"frames\":10"), std::string::npos) << out;
    EXPECT_NE(out.find("\"timeScale\":1.0"), std::string::npos) << out;
    EXPECT_EQ(run("--headless --frames x").first, 2);
    EXPECT_EQ(run("--nonsense").first, 2);
}

} // namespace zk
